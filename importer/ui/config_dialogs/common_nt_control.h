#pragma once
// CommonNTControl: the service status window. It watches the service named by
// OPTIONS\INSTANCE_SERVICE_NAME (QorntSvcWatcher): lblStatus shows its state ("Running" in green,
// the other states in red, "N/A" in red when it cannot be watched), refreshed every
// OPTIONS\REFRESH_STATUS_SECONDS (1..99) seconds; the first panel of the status bar StatusBar1
// shows the service's name. Toolbar keys "add" (start the service), "stop" (stop it), "help"
// (topic 12047) and "Close". A service that is not installed or a manager that cannot be reached
// is reported once ("Failed to Initialize Service Control for the following reason : ").
#include <QDialog>
#include <memory>

class QLabel;

namespace qor {

class DialogToolbar;
class ImporterProgram;
class QorntSvcWatcher;
class ServiceControl;

class CommonNTControl : public QDialog {
  Q_OBJECT

 public:
  // control: the service manager to ask; it must outlive the window.
  CommonNTControl(ImporterProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  // The window keeps the manager.
  CommonNTControl(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);
  ~CommonNTControl() override;

  QorntSvcWatcher& watcher() { return *watcher_; }

 private:
  void load();
  void onToolbar(const QString& key);

  ImporterProgram& program_;
  std::unique_ptr<ServiceControl> ownedControl_;
  ServiceControl& control_;
  std::unique_ptr<QorntSvcWatcher> watcher_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QLabel* serviceName_;
  QLabel* status_;
  QLabel* panel1_;
};

}  // namespace qor
