#pragma once
// CustomCollectorConfigModel: the logic of the collector configuration dialog CustomCollectorConfig,
// shown by both programs: its three tabs (" General Settings", "Source Connection", "Select Tags")
// and its actions.
//
// Open: the settings control is loaded, then the connection fields and the configured tags
// (RefreshUI: "Failed to refresh UI from CONFIG" when a key cannot be read), then the tag picker
// (DisplayTagPicker: the configured tags again, the datalog's tags through a new DBReader opened
// with the fields as they stand, the first available tag selected). "Refresh Settings && Tags"
// runs the tag picker again. A datalog that cannot be reached leaves the available list empty
// and logs "Connection to Database Failed" CR LF <description> at level 1.
// Check ("check"): the connection fields and tags, then the settings control; "Unable to apply
// settings" when either fails. Save ("save", offered only when the program gives a save action):
// as Check, then the save action: "Saved successfully" or "Unable to save configuration".
// TestConnection: the fields as they stand, through DBReader: "Connection to database was
// successful." titled "Connection successful", or "Connection to database failed".
// Nothing reaches the configuration file except through the save action.
#include <QString>
#include <functional>

#include "common/collector_settings/collector_settings_context.h"
#include "common/collector_settings/common_collector_settings_ctl_model.h"
#include "common/collector_settings/source_connection_model.h"
#include "common/collector_settings/tag_selection_model.h"

namespace qor {

class CustomCollectorConfigModel {
 public:
  // The program's SaveConfiguration: True when the configuration is saved (or had no change).
  using SaveAction = std::function<bool()>;

  static constexpr const char* kHelpTopicGeneral = "12422";
  static constexpr const char* kHelpTopicOther = "12503";
  // The importer's caption; the collector's callers compose theirs.
  static constexpr const char* kImporterCaption = "Collector Configuration Settings";

  explicit CustomCollectorConfigModel(const CollectorSettingsContext& context, SaveAction saveConfiguration = {});

  CommonCollectorSettingsCtlModel settings;  // " General Settings"
  SourceConnectionModel connection;         // "Source Connection"
  TagSelectionModel tags;                   // "Select Tags"

  // False when a part could not be filled (its message shown or line logged).
  bool Open();
  bool RefreshUI();
  // The "Refresh Settings && Tags" button.
  void RefreshSettingsAndTags();
  void LoadAllTagsIntoList();
  bool TestConnection();

  // Whether the toolbar carries "Save Settings" (AddSaveButton: the view window's dialog).
  bool saveAvailable() const { return static_cast<bool>(saveConfiguration_); }
  bool Check();
  bool Save();
  // The help topic of the tab shown (0 is " General Settings").
  static QString HelpTopic(int tab);

 private:
  bool DisplayTagPicker(const QString& errorPrefix);
  bool ApplySourceAndTags();
  bool ApplyAll();
  void Log(const QString& line, int level) const;

  CollectorSettingsContext context_;
  SaveAction saveConfiguration_;
};

}  // namespace qor
