#pragma once
// CommonCollectorSettingsCtl: the collector's " General Settings" tab, a thin view over
// CommonCollectorSettingsCtlModel (which the configuration dialog's model owns). Controls carry
// the model's field names: txtOutput, txtHistoricalOutput (each with a browse button:
// btnBrowseOutput, btnBrowseHistorical), chkUTC, chkDataViewer, chkCompress, chkEncrypt,
// cboLogLevel, txtKeepXMLFiles4Days, optDaily / dayTimeHour / dayTimeMinutes, optHourly /
// HourTimeMinutes, optMinutely / MinutelyMinutes. A missing folder is offered for creation with
// the folder creation window; the browse buttons open CommonCollectorFileBrowser.
// showModel() puts the model's fields into the controls, takeFields() the controls into the model;
// Apply() does both around the model's Apply, so the controls show what was stored.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qor {

class CommonCollectorSettingsCtlModel;
class QormsgBoxHandler;

class CommonCollectorSettingsCtl : public QWidget {
  Q_OBJECT

 public:
  CommonCollectorSettingsCtl(CommonCollectorSettingsCtlModel& model, QormsgBoxHandler& msgBox,
                             QWidget* parent = nullptr);

  bool Load();
  bool Apply();
  void showModel();
  void takeFields();

 private:
  void browse(bool live);
  void followSchedule();

  CommonCollectorSettingsCtlModel& model_;
  QormsgBoxHandler& msgBox_;
  QLineEdit* txtOutput_;
  QLineEdit* txtHistoricalOutput_;
  QCheckBox* chkUTC_;
  QCheckBox* chkDataViewer_;
  QCheckBox* chkCompress_;
  QCheckBox* chkEncrypt_;
  QComboBox* cboLogLevel_;
  QLineEdit* txtKeepXMLFiles4Days_;
  QRadioButton* optDaily_;
  QRadioButton* optHourly_;
  QRadioButton* optMinutely_;
  QLineEdit* dayTimeHour_;
  QLineEdit* dayTimeMinutes_;
  QLineEdit* HourTimeMinutes_;
  QLineEdit* MinutelyMinutes_;
};

}  // namespace qor
