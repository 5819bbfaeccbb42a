#pragma once
// CustomConfig ("Source Configuration"): the folder the importer reads data files from, a thin view
// over CustomConfigModel. Frame "QORDATAXML Folder Location" with "Path:", txtPath and btnBrowse
// ("Browse": a folder picker titled "Please Select a Folder"); toolbar keys "check", "save", "help"
// (topic M30871\SOURCE_HELP_ID) and "Close".
#include <QDialog>
#include <memory>

#include "importer/dialogs/custom_config_model.h"

class QLineEdit;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CustomConfig : public QDialog {
  Q_OBJECT

 public:
  explicit CustomConfig(ImporterProgram& program, QWidget* parent = nullptr);
  ~CustomConfig() override;

 private:
  void onToolbar(const QString& key);

  ImporterProgram& program_;
  CustomConfigModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QLineEdit* txtPath_;
};

}  // namespace qor
