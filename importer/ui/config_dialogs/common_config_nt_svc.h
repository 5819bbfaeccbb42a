#pragma once
// CommonConfigNTSvc ("Automated Import Configuration"): the schedule and other automated-import
// settings, a thin view over ScheduleSettingsModel. Options optDaily ("Daily at": dayTimeHour,
// dayTimeMinutes), optHourly ("Hourly at": HourTimeMinutes), optMinutely ("Every"
// MinutelyMinutes "minutes"); txtTimeShift; the date picker dtStart (start of facilities without a
// last run); optCalcAll / optCalcNone; modeReal / modeTest. Toolbar keys "check", "save", "help"
// (topic 12044) and "Close".
#include <QDialog>
#include <memory>

#include "importer/dialogs/schedule_settings_model.h"

class QDateTimeEdit;
class QLineEdit;
class QRadioButton;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CommonConfigNTSvc : public QDialog {
  Q_OBJECT

 public:
  explicit CommonConfigNTSvc(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonConfigNTSvc() override;

 private:
  void onToolbar(const QString& key);
  void showModel();
  void takeFields();
  void followSchedule();

  ImporterProgram& program_;
  ScheduleSettingsModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QRadioButton* optDaily_;
  QRadioButton* optHourly_;
  QRadioButton* optMinutely_;
  QLineEdit* dayTimeHour_;
  QLineEdit* dayTimeMinutes_;
  QLineEdit* HourTimeMinutes_;
  QLineEdit* MinutelyMinutes_;
  QLineEdit* txtTimeShift_;
  QDateTimeEdit* dtStart_;
  QRadioButton* optCalcAll_;
  QRadioButton* optCalcNone_;
  QRadioButton* modeReal_;
  QRadioButton* modeTest_;
};

}  // namespace qor
