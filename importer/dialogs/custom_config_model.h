#pragma once
// CustomConfigModel: the source folder window ("Source Configuration", CustomConfig) without its
// window: the folder the importer reads the collector's data files from, M30871\PATH.
// Load shows the stored folder ("Failed to refresh UI from CONFIG" when it cannot be read). Check
// ("check") stores the field trimmed ("Unable to apply settings" when the store refuses it); Save
// ("save") then saves the configuration ("Saved successfully" / "Unable to save configuration").
// The help topic is M30871\SOURCE_HELP_ID.
#include <QString>

namespace qor {

class ImporterProgram;

class CustomConfigModel {
 public:
  static constexpr const char* kCaption = "Source Configuration";
  static constexpr const char* kFrameCaption = "QORDATAXML Folder Location";
  static constexpr const char* kBrowseTitle = "Please Select a Folder";

  explicit CustomConfigModel(ImporterProgram& program) : program_(program) {}

  QString txtPath;

  bool Load();
  bool Check();
  bool Save();
  QString HelpTopic() const;

 private:
  bool Apply();

  ImporterProgram& program_;
};

}  // namespace qor
