#pragma once
// ScheduleSettingsModel: the logic of the automated-import settings dialog (CommonConfigNTSvc),
// holding its fields as text. Load fills the fields from the configuration ("Failed to refresh
// UI from CONFIG" when that fails). ApplyScheduleSettings validates each numeric field on its own,
// in the order daily hour, default last run, daily minute, hourly minute, minutes between imports,
// start-date shift: a number is limited to its range (schedule_rules.h) and stored; anything else
// keeps the stored value, shows "Invalid value provided for '<key>'. Will use previous value."
// titled "Validation failed" and resets the field. Then the schedule option sets DAILY/HOURLY/
// MINUTELY, the calculation option SUBMIT_CALC_REQUEST and the mode option REAL_OPERATION_MODE
// ("YES"/"NO"). The toolbar keys: "check" applies ("Unable to apply settings" on failure),
// "save" applies and saves ("Saved successfully" / "Unable to save configuration"); "help" (topic
// 12044) and "close" are the view's.
#include <QString>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/date_time.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "importer/core/program/importer_program.h"
#include "importer/core/schedule_rules.h"

namespace qor {

class ScheduleSettingsModel {
 public:
  enum class Schedule { Daily, Hourly, EveryNMinutes };
  static constexpr const char* kHelpTopic = "12044";

  // The program's configuration, message boxes and SaveConfiguration.
  explicit ScheduleSettingsModel(ImporterProgram& program);

  // The dialog's fields.
  Schedule schedule = Schedule::Daily;
  QString dayTimeHour;
  QString dayTimeMinutes;
  QString HourTimeMinutes;
  QString MinutelyMinutes;
  QString txtTimeShift;
  DateTime dtStart;       // DEFAULT_LAST_RUN
  bool optCalcAll = true;  // SUBMIT_CALC_REQUEST "YES"; false: optCalcNone
  bool modeReal = true;    // REAL_OPERATION_MODE "YES"; false: modeTest

  bool Load();
  bool ApplyScheduleSettings();
  // Toolbar keys "check" and "save"; False when the action failed (its message shown). "help"
  // shows kHelpTopic through ImporterProgram::ShowHelpTopic.
  bool Check();
  bool Save();

 private:
  void ApplyNumber(QString& field, ScheduleField rule);
  QString Item(const char* key) const;
  void SetItem(const char* key, const QString& value);

  QorConfiguration& config_;
  QormsgBoxHandler& msgBox_;
  ImporterProgram& program_;
};

}  // namespace qor
