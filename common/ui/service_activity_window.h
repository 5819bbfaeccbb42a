#pragma once
// ServiceActivityWindow: the service activity view both programs show (the importer's
// CommonNTActivity, the collector's CommonCollectorNTActivity), modeless. The tail of the
// service's current log (logBytes bytes), newest line first, in txtLog, re-read every logSeconds
// seconds and at once when the window opens. The status bar StatusBar1 shows the service's name
// (StatusBar1Panel1) and its state (StatusBar1Panel2, following every change; "N/A" in red with the
// reason as tooltip when it cannot be watched - the log is shown all the same). Toolbar keys
// "refresh" (re-read the log now), "order" (open the log file in the desktop's viewer), "help"
// and "Close". A log view that cannot start is reported ("Failed to Initialize Log View for the
// following reason : " + the reason).
#include <QDialog>
#include <functional>
#include <memory>

#include "common/ui/service_status_window.h"

class QLabel;
class QPlainTextEdit;

namespace qor {

class ServiceActivityWindow : public QDialog {
  Q_OBJECT

 public:
  // Opens a file in the desktop's viewer; False when it could not.
  using FileOpener = std::function<bool(const QString& path)>;

  ServiceActivityWindow(ServiceWindowSetup setup, ServiceControl& control, QWidget* parent = nullptr);
  ServiceActivityWindow(ServiceWindowSetup setup, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);
  ~ServiceActivityWindow() override;

  QorntSvcWatcher& watcher() { return *watcher_; }
  void setFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }

 private:
  void load();
  void onToolbar(const QString& key);
  void logLine(const QString& line) const;

  ServiceWindowSetup setup_;
  std::unique_ptr<ServiceControl> ownedControl_;
  ServiceControl& control_;
  std::unique_ptr<QorntSvcWatcher> watcher_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QPlainTextEdit* log_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  FileOpener fileOpener_;
};

}  // namespace qor
