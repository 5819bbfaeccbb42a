#pragma once
// CommonCollectorSettingsProxy: the collector's proxy settings dialog (the tray window's
// "Configure"), a thin view over CommonCollectorSettingsProxyModel. Toolbar myToolBar: Apply
// ("check"), Save ("save"), Help ("help", topic 12421), Close ("Close"). Frame "Configuration File
// Location": optLocal "Use Standalone configuration" / optInterface "Read Configuration From
// Interface", and btnConfigure "Configure Collector", enabled only while the standalone file is
// chosen; it runs the configureCollector action (the configuration dialog). Frame "Startup
// Options": optTrayApp "Start as Windows Tray Application" with o_trayapp_name, optNTService
// "Start as NT Service" with o_ntservice_name; each name field is enabled only while its option
// is chosen.
#include <QDialog>
#include <functional>
#include <memory>

#include "common/collector_settings/common_collector_settings_proxy_model.h"
#include "common/ui/config_password_dialogs.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

class DialogToolbar;

class CommonCollectorSettingsProxy : public QDialog {
  Q_OBJECT
 public:
  CommonCollectorSettingsProxy(CommonCollectorSettingsProxyModel& model, const QString& caption, HelpOpener help,
                               std::function<void()> configureCollector, QWidget* parent = nullptr);
  ~CommonCollectorSettingsProxy() override;

 private:
  void ShowModel();
  void TakeFields();
  void FollowOptions();
  void onToolbar(const QString& key);

  CommonCollectorSettingsProxyModel& model_;
  HelpOpener help_;
  std::function<void()> configureCollector_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QRadioButton* optLocal_;
  QRadioButton* optInterface_;
  QRadioButton* optTrayApp_;
  QRadioButton* optNTService_;
  QLineEdit* trayAppName_;
  QLineEdit* serviceName_;
  QPushButton* configure_;
};

}  // namespace qor
