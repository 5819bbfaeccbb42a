#pragma once
// CommonNTActivity ("NT Service Activity View for '<service>'"): the tail of the service's current
// log, newest line first, in txtLog, re-read every OPTIONS\REFRESH_LOG_SECONDS seconds
// (OPTIONS\REFRESH_LOGSIZE bytes). The status bar StatusBar1 shows the service's name (first
// panel) and its state (second panel, "N/A" in red when it cannot be watched); the state is read
// when the window opens. Toolbar keys "help" (topic 12049), "refresh" (re-read the log now),
// "order" (open the log file in the desktop's viewer) and "Close". Modeless; several may be open.
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace qor {

class DialogToolbar;
class ImporterProgram;
class QorntSvcWatcher;
class ServiceControl;

class CommonNTActivity : public QDialog {
  Q_OBJECT

 public:
  // Opens a file in the desktop's viewer; False when it could not.
  using FileOpener = std::function<bool(const QString& path)>;

  CommonNTActivity(ImporterProgram& program, ServiceControl& control, QWidget* parent = nullptr);
  CommonNTActivity(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent = nullptr);
  ~CommonNTActivity() override;

  QorntSvcWatcher& watcher() { return *watcher_; }
  void setFileOpener(FileOpener opener) { fileOpener_ = std::move(opener); }

 private:
  void load();
  void onToolbar(const QString& key);

  ImporterProgram& program_;
  std::unique_ptr<ServiceControl> ownedControl_;
  ServiceControl& control_;
  std::unique_ptr<QorntSvcWatcher> watcher_;
  std::unique_ptr<DialogToolbar> toolbar_;
  QPlainTextEdit* log_;
  QLabel* panel1_;
  QLabel* panel2_;
  FileOpener fileOpener_;
};

}  // namespace qor
