#pragma once
// CommonCollectorUI: the collector's tray window ("<INSTANCE_TRAYAPP_NAME> - Interactive Mode"),
// which runs the collector's scheduler (CollectorScheduler in tray mode) with its run states
// (CollectorTrayRunState: RUNNING, PAUSED, MANUAL) and lives in the desktop's notification area
// (CommonCollectorSysTray).
//   Toolbar1: "Configure" (settings: the proxy settings dialog), "PAUSE"/"START" (run), "Clear"
//             (erase: empties the activity list), "Help" (topic 12419), "About ..." (zintra),
//             "Close" (close: minimises the window to the tray), and "Exit" (exit) on a desktop
//             without a notification area.
//   Toolbar2: "Switch to Service Mode" (wizard), "Historical Import" (merge), "Output Source Tags"
//             (book_edit), "Add to Startup Folder" (open: the XDG autostart entry).
//   Body: lblNoTray (only without a notification area), the activity list lstActivityLog and, when
//   COLLECTOR_OPTIONS\SHOW_DATA_VIEWER is exactly "YES", the live data viewer ctl1 below it; the
//   run progress strip pnlRunProgress; the status bar StatusBar1 with the run state
//   (StatusBar1Panel1) and the next scheduled run (StatusBar1Panel2).
// Loading it is the window's Form_Load: the product lines, the scheduler's timer (60 s), RUNNING
// (PAUSED when the checks fail). ShowAfterLoad() then shows it, or leaves only the icon while it
// runs unless the command line is "TRAYAPP" or "VISIBLE"; without a notification area the window is
// always shown. Closing it from its frame only minimises it; "Exit" (tray menu or toolbar) stops
// the scheduler - a run in progress stops at the next tag without writing its hour - and the
// window then unloads and emits programEnded().
// While a run is in progress (events are let through between tags), "Historical Import" and
// "Switch to Service Mode" are refused with a message rather than started inside it.
#include <QMainWindow>
#include <memory>

#include "collector/service/collector_scheduler.h"
#include "collector/service/collector_tray_run_state.h"

class QAction;
class QLabel;
class QSplitter;

namespace qor {

struct CollectorWindowContext;
class CollectorActivityList;
class CommonCollectorSysTray;
class CustomCollectorViewer;
class DialogToolbar;
class RunProgressPanel;

class CommonCollectorUI : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr const char* kHelpTopic = "12419";

  explicit CommonCollectorUI(CollectorWindowContext& context, QWidget* parent = nullptr);
  ~CommonCollectorUI() override;

  void ShowAfterLoad();

  CollectorScheduler& scheduler() { return *scheduler_; }
  CollectorTrayRunState& runState() { return *runState_; }
  CommonCollectorSysTray& trayIcon() { return *tray_; }
  CustomCollectorViewer& viewer() { return *viewer_; }
  CollectorActivityList& activityList() { return *activity_; }
  RunProgressPanel& progress() { return *progress_; }

  void AddDataViewerItem(const QString& tag);
  // Shows or hides the data viewer as COLLECTOR_OPTIONS\SHOW_DATA_VIEWER says.
  void ResizeForm();
  // The tray menu's Exit: see above.
  void ExitProgram();
  bool unloaded() const { return unloaded_; }
  // Runs a toolbar button by its key (as a click on it).
  void Toolbar_ButtonClick(const QString& key);

 signals:
  void programEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildWindow();
  void UpdateRunStateViews();
  void AfterTick();
  void AfterSettingsChanged();
  bool RefuseWhileRunning(const QString& action);
  void OpenProxySettings();
  void RunHistoricalImport();
  void SwitchToServiceMode();
  void AddStartupShortcut();
  void Unload();
  void Activity(const QString& line, int level) const;

  CollectorWindowContext& context_;
  std::unique_ptr<CollectorScheduler> scheduler_;
  std::unique_ptr<CollectorTrayRunState> runState_;
  std::unique_ptr<DialogToolbar> toolbar1_;
  std::unique_ptr<DialogToolbar> toolbar2_;
  CommonCollectorSysTray* tray_ = nullptr;
  CollectorActivityList* activity_ = nullptr;
  CustomCollectorViewer* viewer_ = nullptr;
  RunProgressPanel* progress_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLabel* noTray_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QAction* runButton_ = nullptr;
  bool closing_ = false;
  bool exitRequested_ = false;
  bool historicalRunning_ = false;
  bool unloaded_ = false;
};

}  // namespace qor
