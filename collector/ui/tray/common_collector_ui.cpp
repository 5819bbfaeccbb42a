/*
 * Builds and drives the collector's tray window: two toolbars, the activity list and optional data
 * viewer in a splitter, the run progress panel, a two-panel status bar and the notification-area
 * icon. On construction it becomes the program's activity sink, hooks the source reader's viewer
 * and value callbacks, creates the tray-mode scheduler and the run-state object, and loads the run
 * state. Exiting is a chain: ExitProgram asks the scheduler, or a running historical import, to
 * stop; the scheduler's finished callback calls Unload, which closes the window and emits
 * programEnded. The destructor removes the hooks.
 */
#include "collector/ui/tray/common_collector_ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "collector/program/collector_program.h"
#include "collector/service/collector_run_source.h"
#include "collector/ui/dialogs/common_collector_settings_proxy.h"
#include "collector/ui/parts/collector_activity_list.h"
#include "collector/ui/parts/collector_icons.h"
#include "collector/ui/parts/collector_window_actions.h"
#include "collector/ui/parts/collector_window_context.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/ui/tray/common_collector_sys_tray.h"
#include "collector/ui/tray/custom_collector_viewer.h"
#include "collector/windows/collector_window_texts.h"
#include "collector/windows/startup_shortcut.h"
#include "common/collector_config_keys.h"
#include "common/config_flags.h"
#include "common/ui/dialog_toolbar.h"
#include "foundation/core/qor_error.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/qor_timer.h"

namespace qor {
namespace {

// The icon is set after adding, replacing whatever the toolbar chose, with the collector's picture
// for the key; the caption also becomes the icon text unchanged.
QAction* Button(DialogToolbar& toolbar, const char* key, const char* caption, const char* tooltip) {
  QAction* action =
      toolbar.add(QString::fromLatin1(key), QString::fromLatin1(caption), QString::fromLatin1(tooltip));
  action->setIcon(CollectorButtonIcon(QString::fromLatin1(key), toolbar.widget()));
  action->setIconText(QString::fromLatin1(caption));  // as written: "About ..." keeps its dots
  return action;
}

}  // namespace

CommonCollectorUI::CommonCollectorUI(CollectorWindowContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
  CollectorProgram& program = context_.program;
  BuildWindow();
  // The sink is set before the product lines are logged, so they land in this window's list.
  program.core().setActivitySink(activity_);
  for (const QString& line : CollectorWindowTexts::ProductLines()) Activity(line, 0);

  if (CustomCollectorSourceReader* reader = program.reader()) {
    // The reader calls back into this window, so the destructor clears both hooks before the
    // window goes away.
    reader->setDataViewerHook([this](const QString& tag) { AddDataViewerItem(tag); });
    reader->cache().setValueObserver(
        [this](const QString& tag, const QVariant& value, const std::optional<DateTime>& timeUtc) {
          viewer_->UpdateValue(tag, value, timeUtc);
        });
  }
  scheduler_ = std::make_unique<CollectorScheduler>(CollectorSchedulerMode::Tray, context_.source, program.config(),
                                                    program.log(), program.clock(), program.core().activity().line());
  scheduler_->timer().setOwner(this);
  // After the scheduler's own handler: the tick is over when this runs (unless it is a tick that
  // came in while a run let events through, which the scheduler ignored).
  connect(&scheduler_->timer(), &QorTimer::Timer, this, &CommonCollectorUI::AfterTick);
  // The first report of a scheduled run shows the panel without Cancel and the status text; later
  // reports only update the panel.
  scheduler_->setRunProgress([this](const CollectorRunProgress& p) {
    if (!progress_->isVisible()) {
      progress_->Start(QStringLiteral("Scheduled run"), false);
      panel2_->setText(QStringLiteral("Run in progress"));
    }
    progress_->Show(p);
  });
  // Called by the scheduler once it has stopped after requestStop; Unload then ends the window.
  scheduler_->setFinishedCallback([this] { Unload(); });
  runState_ = std::make_unique<CollectorTrayRunState>(context_.source, *scheduler_, program.core().activity().line());
  // The callback is set before Load, so the state Load reads is shown at once through
  // UpdateRunStateViews.
  runState_->setChangedCallback([this] { UpdateRunStateViews(); });
  // ResizeForm reads the viewer setting before the first state update; the viewer stays hidden if
  // the setting is not an exact Yes.
  ResizeForm();
  runState_->Load();
}

CommonCollectorUI::~CommonCollectorUI() {
  CollectorProgram& program = context_.program;
  if (CustomCollectorSourceReader* reader = program.reader()) {
    reader->setDataViewerHook({});
    reader->cache().setValueObserver({});
  }
  // Cleared only while it is still this list, so a sink another window set is left alone.
  if (program.core().activity().sink() == activity_) program.core().setActivitySink(nullptr);
  // Cleared so a stop finishing during teardown does not call Unload on a destroyed window.
  scheduler_->setFinishedCallback({});
}

void CommonCollectorUI::BuildWindow() {
  setObjectName(QStringLiteral("CommonCollectorUI"));
  setWindowIcon(CollectorProgramIcon());
  setWindowTitle(CollectorWindowTexts::TrayCaption(
      context_.program.proxy().item(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName))));

  toolbar1_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { Toolbar_ButtonClick(key); });
  toolbar1_->widget()->setObjectName(QStringLiteral("Toolbar1"));
  Button(*toolbar1_, "settings", "Configure", "Configure Custom Collector Settings");
  runButton_ = Button(*toolbar1_, "run", "PAUSE", "Start/Pause the Creation of QORXML Files");
  Button(*toolbar1_, "erase", "Clear", "Clears the Activity Log");
  toolbar1_->widget()->addSeparator();
  Button(*toolbar1_, "help", "Help", "Displays Collector Documentation and Help");
  Button(*toolbar1_, "zintra", "About ...", "Displays Information about this collector version");
  Button(*toolbar1_, "close", "Close", "Closes Application to Tray");
  QAction* exit = Button(*toolbar1_, "exit", "Exit", "Stops the collector and ends the program");
  // Exit is shown only without a notification area; with one, the tray menu's Exit ends the
  // program.
  exit->setVisible(!context_.trayAvailable);
  addToolBar(Qt::TopToolBarArea, toolbar1_->widget());
  addToolBarBreak(Qt::TopToolBarArea);

  toolbar2_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { Toolbar_ButtonClick(key); });
  toolbar2_->widget()->setObjectName(QStringLiteral("Toolbar2"));
  toolbar2_->widget()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar2_->widget()->setIconSize(QSize(16, 16));
  Button(*toolbar2_, "wizard", "Switch to Service Mode", "Restarts the Collector as a Windows Tray App");
  Button(*toolbar2_, "merge", "Historical Import", "Import Historical Data from Collector Source");
  Button(*toolbar2_, "book_edit", "Output Source Tags", "Outputs Source Tags to QORDATAXML File");
  Button(*toolbar2_, "open", "Add to Startup Folder", "Copies a Program Shortcut to the Startup Folder");
  addToolBar(Qt::TopToolBarArea, toolbar2_->widget());

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlBody"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->setSpacing(6);
  noTray_ = new QLabel(
      QStringLiteral("This desktop has no notification area: the collector stays on the task bar. Closing the window "
                     "minimises it; \"Exit\" stops the collector."),
      central);
  noTray_->setObjectName(QStringLiteral("lblNoTray"));
  noTray_->setWordWrap(true);
  noTray_->setFrameShape(QFrame::StyledPanel);
  noTray_->setMargin(6);
  // The note shows only when there is no notification area, matching the shown Exit button.
  noTray_->setVisible(!context_.trayAvailable);
  layout->addWidget(noTray_);
  splitter_ = new QSplitter(Qt::Vertical, central);
  splitter_->setObjectName(QStringLiteral("splActivity"));
  splitter_->setChildrenCollapsible(false);
  activity_ = new CollectorActivityList(splitter_);
  viewer_ = new CustomCollectorViewer(splitter_);
  // The viewer starts hidden; ResizeForm shows it when the configuration asks.
  viewer_->hide();
  splitter_->addWidget(activity_);
  splitter_->addWidget(viewer_);
  layout->addWidget(splitter_, 1);
  progress_ = new RunProgressPanel(central);
  layout->addWidget(progress_);
  setCentralWidget(central);

  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  panel1_ = new QLabel(bar);
  panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
  panel1_->setMinimumWidth(120);
  panel2_ = new QLabel(bar);
  panel2_->setObjectName(QStringLiteral("StatusBar1Panel2"));
  bar->addWidget(panel1_);
  bar->addWidget(panel2_, 1);
  setStatusBar(bar);
  resize(760, 560);

  // A child of this window; its About and Exit entries lead to the same actions as the toolbar
  // buttons.
  tray_ = new CommonCollectorSysTray(this, context_.program.programName(), context_.trayAvailable, this);
  connect(tray_, &CommonCollectorSysTray::aboutRequested, this, [this] { ShowCollectorAbout(context_, this); });
  connect(tray_, &CommonCollectorSysTray::exitRequested, this, &CommonCollectorUI::ExitProgram);
}

void CommonCollectorUI::Activity(const QString& line, int level) const { context_.program.LogActivity(line, level); }

void CommonCollectorUI::ShowAfterLoad() {
  // With a notification area the run-state object decides from the command line whether the window
  // opens; without one it always opens, as nothing else would reach the program.
  if (!context_.trayAvailable || runState_->showWindowAfterLoad(context_.commandLine)) {
    show();
    raise();
    activateWindow();
  }
}

void CommonCollectorUI::AddDataViewerItem(const QString& tag) { viewer_->AddItem(tag); }

void CommonCollectorUI::ResizeForm() {
  if (closing_) return;
  bool show = false;
  try {
    // A missing or unreadable setting counts as no viewer; only an exact Yes shows it.
    show = IsExactlyYes(context_.program.config().item(QLatin1String(CollectorKeys::kShowDataViewer)));
  } catch (const QorError&) {
    show = false;
  }
  viewer_->setVisible(show);
  // Equal sizes are taken as ratios and give each pane half the height.
  if (show) splitter_->setSizes({1, 1});  // half and half
}

void CommonCollectorUI::UpdateRunStateViews() {
  const CollectorRunState state = runState_->runState();
  runButton_->setText(runState_->runCaption());
  runButton_->setIconText(runState_->runCaption());
  runButton_->setIcon(CollectorButtonIcon(state == CollectorRunState::Running ? QStringLiteral("pause")
                                                                             : QStringLiteral("run"),
                                          this));
  panel1_->setText(runState_->statusText());
  tray_->setTrayIcon(RunStateIcon(runState_->icon()));
  setWindowIcon(RunStateIcon(runState_->icon()));
  // Refreshes the next-run text for the new state, unless a run is in progress.
  AfterTick();
}

void CommonCollectorUI::AfterTick() {
  // While the scheduler is busy, the panel and status text stay as the run set them.
  if (scheduler_->busy()) return;
  // A historical import hides its own panel, so it is left visible here.
  if (progress_->isVisible() && !historicalRunning_) progress_->Finish();
  const auto next = scheduler_->nextWake();
  if (runState_ && runState_->runState() == CollectorRunState::Running) {
    // Before the scheduler has a next wake time, such as just after start, the text says the first
    // run comes within a minute.
    panel2_->setText(next ? QStringLiteral("Next run at ") + next->toText(DateFormat::Log)
                          : QStringLiteral("First run within a minute"));
  } else {
    panel2_->setText(QString());
  }
}

void CommonCollectorUI::Toolbar_ButtonClick(const QString& key) {
  // Keys compare in lower case; an unknown key does nothing.
  const QString k = key.toLower();
  CollectorProgram& program = context_.program;
  if (k == QLatin1String("settings")) {
    OpenProxySettings();
  } else if (k == QLatin1String("run")) {
    runState_->RunButton_Click();
  } else if (k == QLatin1String("erase")) {
    program.core().ClearActivityLog();
  } else if (k == QLatin1String("help")) {
    program.ShowHelpTopic(QLatin1String(kHelpTopic));
  } else if (k == QLatin1String("zintra")) {
    ShowCollectorAbout(context_, this);
  } else if (k == QLatin1String("close")) {
    tray_->Minimize();
  } else if (k == QLatin1String("exit")) {
    ExitProgram();
  } else if (k == QLatin1String("wizard")) {
    SwitchToServiceMode();
  } else if (k == QLatin1String("merge")) {
    RunHistoricalImport();
  } else if (k == QLatin1String("book_edit")) {
    OpenSourceTagList(context_, this);
  } else if (k == QLatin1String("open")) {
    AddStartupShortcut();
  }
}

bool CommonCollectorUI::RefuseWhileRunning(const QString& action) {
  // A scheduled run and a historical import both count; the action text completes the message.
  if (!scheduler_->busy() && !historicalRunning_) return false;
  context_.program.core().msgBox().QorMsgBox(
      QStringLiteral("A collector run is in progress. ") + action +
          QStringLiteral(" can be started when it has finished."),
      MsgBox::kExclamation);
  return true;
}

void CommonCollectorUI::OpenProxySettings() {
  CollectorProgram& program = context_.program;
  CommonCollectorSettingsProxyModel model(
      program.proxy(), program.core().msgBox(), [&program] { return program.SaveProxyConfiguration(); },
      [&program] { return program.SaveConfiguration(); });
  const QString caption = CollectorWindowTexts::ProxyCaption(
      program.proxy().item(QLatin1String(CollectorKeys::kProxyInstanceTrayAppName)));
  CommonCollectorSettingsProxy* dialogPointer = nullptr;
  // The dialog's configuration button opens the configuration dialog over the proxy dialog;
  // dialogPointer is set before exec, so the lambda sees it by the time it can be clicked.
  CommonCollectorSettingsProxy dialog(
      model, caption, [&program](const QString& topic) { program.ShowHelpTopic(topic); },
      [this, &model, &dialogPointer] {
        OpenCollectorConfiguration(context_, model.ConfigurationCaption(), false, dialogPointer);
        AfterSettingsChanged();
      },
      this);
  dialogPointer = &dialog;
  dialog.exec();
}

void CommonCollectorUI::AfterSettingsChanged() {
  // The tag list may have changed: the viewer shows the new one (SettingsChanged hands it over).
  viewer_->Clear();
  context_.source.SettingsChanged();
  if (CustomCollectorSourceReader* reader = context_.program.reader()) viewer_->FillFrom(reader->cache());
  ResizeForm();
}

void CommonCollectorUI::RunHistoricalImport() {
  if (RefuseWhileRunning(QStringLiteral("The historical import"))) return;
  // Set for the whole import so RefuseWhileRunning, AfterTick and ExitProgram see it; it is
  // cleared even after a QorError.
  historicalRunning_ = true;
  HistoricalImportHooks hooks;
  // MANUAL is entered only once the dates were accepted, just before the run.
  hooks.beforeRun = [this] { runState_->SetRunState(CollectorRunState::Manual); };
  // An exit asked during the import stops it at the next tag.
  hooks.stopRequested = [this] { return exitRequested_; };
  try {
    qor::HistoricalImport(context_, *progress_, hooks, this);
  } catch (const QorError& e) {
    Activity(QStringLiteral("ERROR: btnManual_Click() ") + e.text(), 0);
  }
  historicalRunning_ = false;
  progress_->Finish();
  // An exit that ExitProgram postponed during the import goes on here.
  if (exitRequested_) ExitProgram();
}

void CommonCollectorUI::SwitchToServiceMode() {
  if (RefuseWhileRunning(QStringLiteral("The switch to service mode"))) return;
  CollectorProgram& program = context_.program;
  const CollectorModeSwitch modeSwitch{program.core().activity().line(), program.core().msgBox(),
                                       context_.executable, context_.launch, context_.wait};
  // This instance stops only after the restart in the other mode succeeded, by the same path as
  // Exit.
  if (!modeSwitch.RestartInNTControlMode(context_.source)) return;
  exitRequested_ = true;
  scheduler_->requestStop();
}

void CommonCollectorUI::AddStartupShortcut() {
  CollectorProgram& program = context_.program;
  const StartupShortcutResult result =
      StartupShortcut::add(program.programName(), context_.executable, program.programFolder());
  if (result.ok) {
    Activity(QStringLiteral("Startup entry written: ") + result.path, 1);
    program.core().msgBox().QorMsgBox(QLatin1String(StartupShortcut::kAddedMessage), MsgBox::kOkOnly);
  } else {
    Activity(QStringLiteral("ERROR: AddStartupShortcut() ") + result.path + QStringLiteral(": ") + result.error, 0);
    program.core().msgBox().QorMsgBox(QStringLiteral("Unable to add the program shortcut to the startup folder (") +
                                          result.path + QStringLiteral("): ") + result.error,
                                      MsgBox::kExclamation);
  }
}

void CommonCollectorUI::ExitProgram() {
  // Set first, so an import in progress sees it through its stop hook.
  exitRequested_ = true;
  if (unloaded_) return;
  if (historicalRunning_) {
    // The import stops at the next tag; the exit goes on when it has returned.
    progress_->RequestCancel();
    return;
  }
  // Stops the timer and, once no tick is in progress, the source reader; then Unload().
  scheduler_->requestStop();
}

void CommonCollectorUI::Unload() {
  // Runs once; later calls return at once.
  if (unloaded_) return;
  unloaded_ = true;
  // closing_ makes closeEvent accept the close and keeps ResizeForm from changing the viewer.
  closing_ = true;
  tray_->Remove();
  close();
  emit programEnded();
}

void CommonCollectorUI::closeEvent(QCloseEvent* event) {
  context_.program.log().WriteLog(QStringLiteral("Doing a Query Unload"), 2);
  // A close from the window frame is refused and turned into minimising unless Unload began it.
  if (tray_->MeQueryUnload(closing_)) {
    event->accept();
  } else {
    event->ignore();
  }
}

void CommonCollectorUI::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // tray_ is null until the end of BuildWindow; the check covers state changes before that.
  if (event->type() == QEvent::WindowStateChange && tray_) tray_->MeResize();
}

}  // namespace qor
