#pragma once
// CommonConfigAdvanced ("Advanced Configuration"): the options window, a thin view over
// CommonConfigAdvancedModel, in seven tabs (tabs): "Monitoring", "Protection", "Recovery",
// "Source Caching" (LaunchCacheConfig "Configure Caching" opens the cache settings window),
// "Unit Conversion" and "Additional Info" (a disabled button each), "Performance". Controls carry
// the model's field names (o_log_level, o_log_keepdays, ..., optThrottleEnabled, txtPollWait,
// optMsgBeforeEnabled ...). Choosing "Disabled" under "Performance Throttle" greys the poll wait,
// its labels and the two message frames. Switching protection on or off shows the password
// windows. Toolbar keys "check", "save", "help" (topic 12045) and "Close".
#include <QDialog>
#include <memory>

#include "importer/dialogs/common_config_advanced_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace qor {

class DialogToolbar;
class ImporterProgram;

class CommonConfigAdvanced : public QDialog {
  Q_OBJECT

 public:
  explicit CommonConfigAdvanced(ImporterProgram& program, QWidget* parent = nullptr);
  ~CommonConfigAdvanced() override;

 private:
  QWidget* makeMonitoringTab();
  QWidget* makeProtectionTab();
  QWidget* makeRecoveryTab();
  QWidget* makeCachingTab();
  QWidget* makeDisabledTab(const QString& buttonName, const QString& caption, const QString& note);
  QWidget* makePerformanceTab();
  void onToolbar(const QString& key);
  void showModel();
  void takeFields();
  void followThrottle();

  ImporterProgram& program_;
  CommonConfigAdvancedModel model_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QTabWidget* tabs_;
  QComboBox* o_log_level_;
  QLineEdit* o_log_keepdays_;
  QLineEdit* o_ntservice_name_;
  QLineEdit* o_display_status_;
  QLineEdit* o_display_log_;
  QLineEdit* o_display_bytes_;
  QCheckBox* o_protect_encrypt_;
  QCheckBox* o_require_interactive_;
  QCheckBox* o_protect_change_;
  QLineEdit* o_source_reconnect_total_;
  QLineEdit* o_source_reconnect_second_;
  QLineEdit* o_zintra_reconnect_total_;
  QLineEdit* o_zintra_reconnect_second_;
  QRadioButton* optThrottleEnabled_;
  QRadioButton* optThrottleDisabled_;
  QLineEdit* txtPollWait_;
  QLabel* pollEvery_;
  QLabel* pollUnit_;
  QGroupBox* msgBeforeFrame_;
  QGroupBox* msgAfterFrame_;
  QRadioButton* optMsgBeforeEnabled_;
  QRadioButton* optMsgBeforeDisabled_;
  QRadioButton* optMsgAfterEnabled_;
  QRadioButton* optMsgAfterDisabled_;
};

}  // namespace qor
