#pragma once
// CommonCollectorSettingsCtlModel: the logic of the collector's " General Settings" tab (the
// settings control CommonCollectorSettingsCtl), holding its fields as text.
//
// Load fills the fields from the configuration ("Failed to refresh UI from CONFIG" when a key
// cannot be read). Apply stores them, in this order:
//  1. the log level (the list index 0..9, also given at once to the collector's logger when the
//     context names it), the four check boxes ("YES"/"NO") and the data-file retention (a number
//     limited to 7..1000, anything else 90);
//  2. the live and the historical folder: a writable existing folder is stored trimmed; a blank
//     field keeps the stored folder (the live one with "The live data folder path must not be
//     blank"); a missing folder is offered for creation (CommonCollectorFolderNotFound) and stored
//     trimmed whatever the answer (an existing folder that cannot be written is stored as it is);
//  3. the schedule numbers, each limited (daily hour 0..23, minutes 0..59, every-N-minutes:
//     negative 10, above 1440 1440); a field that is not a number keeps the stored value, shows
//     "Invalid value provided for '<key>'. Will use previous value." titled "Validation failed"
//     and is reset to the stored value;
//  4. the schedule choice: the chosen one "YES", the other two "NO".
// Apply answers False only when the configuration refuses a key.
#include <QString>
#include <functional>

#include "common/collector_settings/collector_settings_context.h"

namespace qor {

class CommonCollectorFileBrowserModel;
class CommonCollectorFolderNotFound;

class CommonCollectorSettingsCtlModel {
 public:
  enum class Schedule { Daily, Hourly, Minutely };
  enum class OutputFolder { Live, Historical };
  static constexpr int kLogLevels = 10;  // one list entry per verbosity, 0..9

  explicit CommonCollectorSettingsCtlModel(const CollectorSettingsContext& context);

  // The fields, named after the controls.
  QString txtOutput;            // live folder
  QString txtHistoricalOutput;  // historical folder
  bool chkUTC = false;
  bool chkDataViewer = false;
  bool chkCompress = false;
  bool chkEncrypt = false;
  int cboLogLevel = 0;  // list index = verbosity
  QString txtKeepXMLFiles4Days;
  Schedule schedule = Schedule::Hourly;  // optDaily / optHourly / optMinutely
  QString dayTimeHour;
  QString dayTimeMinutes;
  QString HourTimeMinutes;
  QString MinutelyMinutes;

  // Which schedule options (with their fields) can be chosen, from ENABLE_*_SCHEDULE.
  bool dailyEnabled() const { return dailyEnabled_; }
  bool hourlyEnabled() const { return hourlyEnabled_; }
  bool minutelyEnabled() const { return minutelyEnabled_; }

  bool Load();
  bool Apply();

  // The modal folder creation dialog. The default asks through the message box handler with Yes
  // and No and answers the dialog accordingly; a window shows its own dialog instead.
  using FolderCreationDialog = std::function<void(CommonCollectorFolderNotFound& dialog)>;
  void setFolderCreationDialog(FolderCreationDialog dialog) { folderDialog_ = std::move(dialog); }

  // The browse buttons: prepare the file browser for a folder field ("Select the Live Data
  // Directory" / "Select the Historical Data Directory", types "*.*" and "*.xml", the field as the
  // old folder) and take the chosen folder into the field when the browser was saved.
  void PrepareBrowser(OutputFolder which, CommonCollectorFileBrowserModel& browser) const;
  void TakeBrowserResult(OutputFolder which, const CommonCollectorFileBrowserModel& browser);

 private:
  void ApplyFolder(QString& field, const char* key, bool isLive);
  void ApplyScheduleNumber(QString& field, const char* key, int32_t low, int32_t high, int32_t belowValue);
  QString Item(const char* key) const;
  void SetItem(const char* key, const QString& value);

  CollectorSettingsContext context_;
  FolderCreationDialog folderDialog_;
  bool dailyEnabled_ = true;
  bool hourlyEnabled_ = true;
  bool minutelyEnabled_ = true;
};

}  // namespace qor
