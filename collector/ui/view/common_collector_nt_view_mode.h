#pragma once
// CommonCollectorNTViewMode: the collector's service view/control window ("<INSTANCE_SERVICE_NAME>
// - NTSERVICE VIEW MODE"). It only watches and controls the collector's service, edits the
// configuration and can run a historical import in this process; the service keeps collecting.
//   Toolbar1: "Activity Log" (page: the service's log, modeless), "NT Control" (connect: the service
//             control window, modal), "Configure" (settings: the configuration dialog with "Save
//             Settings"), "Help" (topic 12420), "About ..." (zintra), "Close" (close: ends the program).
//   Toolbar2: "Switch to Tray Mode" (wizard: the service is stopped and the tray application
//             started), "Historical Import" (merge), "Output Source Tags" (book_edit).
//   Body: the service's name and state (lblServiceName, lblStatus, refreshed every
//   COLLECTOR_OPTIONS\REFRESH_STATUS_SECONDS), the button cmdAlreadyRunning "The Collector Is Already
//   Running as a NT Service" (hides itself when clicked), the activity list lstActivityLog with the
//   lines that explain the mode, the run progress strip pnlRunProgress, the status bar StatusBar1.
// A service that cannot be watched is reported once ("Failed to Initialize Service Control for the
// following reason : " + the reason). Closing the window ends the program (a historical import in
// progress stops at the next tag first) and emits programEnded().
#include <QMainWindow>
#include <memory>

class QLabel;
class QPushButton;

namespace qor {

struct CollectorWindowContext;
class CollectorActivityList;
class DialogToolbar;
class QorntSvcWatcher;
class RunProgressPanel;

class CommonCollectorNTViewMode : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHelpTopic = "12420";

  explicit CommonCollectorNTViewMode(CollectorWindowContext& context, QWidget* parent = nullptr);
  ~CommonCollectorNTViewMode() override;

  QorntSvcWatcher& watcher() { return *watcher_; }
  CollectorActivityList& activityList() { return *activity_; }
  RunProgressPanel& progress() { return *progress_; }
  void Toolbar_ButtonClick(const QString& key);
  bool ended() const { return ended_; }

 signals:
  void programEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void ShowStatus();
  void RunHistoricalImport();
  void SwitchToTrayMode();
  void End();

  CollectorWindowContext& context_;
  std::unique_ptr<QorntSvcWatcher> watcher_;
  std::unique_ptr<DialogToolbar> toolbar1_;
  std::unique_ptr<DialogToolbar> toolbar2_;
  CollectorActivityList* activity_ = nullptr;
  RunProgressPanel* progress_ = nullptr;
  QLabel* serviceName_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* alreadyRunning_ = nullptr;
  QLabel* panel1_ = nullptr;
  bool historicalRunning_ = false;
  bool endRequested_ = false;
  bool ended_ = false;
};

}  // namespace qor
