#pragma once
// ServiceStatusWindow: the service status and control window both programs show (the importer's
// CommonNTControl, the collector's CommonCollectorNTControl), modal. It watches one service
// (QorntSvcWatcher): lblServiceName shows its name, lblStatus its state ("Running" in green, the
// other states in red, "N/A" in red when it cannot be watched), refreshed every statusSeconds;
// the first panel of the status bar StatusBar1 (StatusBar1Panel1) shows the service's name once it
// is watched. An optional note (lblNote) stands under the frame. Toolbar keys "add" (start the
// service), "stop" (stop it), "help" (the window's help topic) and "Close". A service that is not
// installed or a manager that cannot be reached is reported once ("Failed to Initialize Service
// Control for the following reason : " + the reason), and nothing is then sent to it.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

#include "common/ui/config_password_dialogs.h"

class QLabel;

namespace qor {

class DialogToolbar;
class QorLoggerTXT;
class QormsgBoxHandler;
class QorntSvcWatcher;
class ServiceControl;

// What a service window shows and whom it tells, from the program that opens it.
struct ServiceWindowSetup {
  QString objectName;   // "CommonNTControl", "CommonCollectorNTControl", ...
  QString caption;
  QString serviceName;  // as configured; trimmed by the watcher
  QString helpTopic;
  QString programFolder;  // where the service's log handle file lies
  QString programName;
  QorLoggerTXT* log = nullptr;
  QormsgBoxHandler* msgBox = nullptr;
  HelpOpener help;
  // Status window
  int32_t statusSeconds = 99;
  QString frameCaption;  // the frame around name and state
  QString note;          // a line under the frame; empty: none
  // Activity window
  int32_t logSeconds = 2;
  int32_t logBytes = 4096;
};

class ServiceStatusWindow : public QDialog {
  Q_OBJECT

 public:
  // control: the service manager to ask; it must outlive the window.
  ServiceStatusWindow(ServiceWindowSetup setup, ServiceControl& control, QWidget* parent = nullptr);
  // The window keeps the manager.
  ServiceStatusWindow(ServiceWindowSetup setup, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);
  ~ServiceStatusWindow() override;

  QorntSvcWatcher& watcher() { return *watcher_; }
  // Whether the service is watched (InitServiceControl succeeded).
  bool attached() const { return attached_; }

 private:
  void load();
  void onToolbar(const QString& key);

  ServiceWindowSetup setup_;
  std::unique_ptr<ServiceControl> ownedControl_;
  ServiceControl& control_;
  std::unique_ptr<QorntSvcWatcher> watcher_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QLabel* serviceName_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* panel1_ = nullptr;
  bool attached_ = false;
};

}  // namespace qor
