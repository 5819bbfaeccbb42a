/*
 * Runs the collector's window for when the collector is attached to a service rather than running
 * its own scheduler. The constructor builds the window, routes the program's activity lines into
 * its list, and attaches a QorntSvcWatcher whose status changes repaint the status label. Toolbar
 * keys open the service windows, configuration, help and about, the tray-mode switch, the
 * historical import and the source tag list. endRequested_, ended_ and historicalRunning_ together
 * make closing wait for an import in progress, and let programEnded() fire only once.
 */
#include "collector/ui/view/common_collector_nt_view_mode.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "collector/program/collector_program.h"
#include "collector/ui/parts/collector_activity_list.h"
#include "collector/ui/parts/collector_icons.h"
#include "collector/ui/parts/collector_window_actions.h"
#include "collector/ui/parts/collector_window_context.h"
#include "collector/ui/parts/run_progress_panel.h"
#include "collector/ui/view/common_collector_nt_service_windows.h"
#include "collector/windows/collector_window_texts.h"
#include "common/collector_config_keys.h"
#include "common/ui/dialog_toolbar.h"
#include "common/ui/service_status_view.h"
#include "foundation/core/qor_error.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/qornt_svc_watcher.h"

namespace qor {
namespace {

// Adds a toolbar action by key and gives it the collector's icon for that same key.
QAction* Button(DialogToolbar& toolbar, const char* key, const char* caption, const char* tooltip) {
  QAction* action = toolbar.add(QString::fromLatin1(key), QString::fromLatin1(caption), QString::fromLatin1(tooltip));
  action->setIcon(CollectorButtonIcon(QString::fromLatin1(key), toolbar.widget()));
  action->setIconText(QString::fromLatin1(caption));  // as written: "About ..." keeps its dots
  return action;
}

}  // namespace

CommonCollectorNTViewMode::CommonCollectorNTViewMode(CollectorWindowContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
  CollectorProgram& program = context_.program;
  // Must come first, because activity_ and the labels used below are created there.
  BuildWindow();
  program.core().setActivitySink(activity_);

  const QString serviceName = program.serviceName();
  serviceName_->setText(serviceName.trimmed());
  watcher_ = std::make_unique<QorntSvcWatcher>(context_.services, program.programFolder(), program.programName(),
                                               &program.log());
  // Connected before Init, so any status the watcher reports while attaching already reaches the
  // label.
  connect(watcher_.get(), &QorntSvcWatcher::statusChanged, this, &CommonCollectorNTViewMode::ShowStatus);
  QString error;
  // InitServiceControl runs only when Init succeeds, and only it fills error. If Init fails, error
  // stays empty.
  const bool attached = watcher_->Init(this) && watcher_->InitServiceControl(serviceName, &error);
  if (attached) {
    ShowStatus();
    panel1_->setText(watcher_->NTserviceNAME());
    // The auto refresh uses COLLECTOR_OPTIONS\REFRESH_STATUS_SECONDS, the same value the service
    // windows receive.
    watcher_->EnableStatusAutoRefresh(CollectorServiceWindowSettings::read(program.config()).statusSeconds);
  } else {
    // A failed attach still leaves a readable status, with the reason in the label's tool tip.
    ShowServiceStatus(status_, QorntSvcWatcher::kNotAvailable, QorntSvcWatcher::kRed);
    status_->setToolTip(error);
  }

  for (const QString& line : CollectorWindowTexts::ProductLines()) program.LogActivity(line, 0);
  const QString startAsService = program.proxy().item(QLatin1String(CollectorKeys::kProxyStartAsService));
  for (const QString& line : CollectorWindowTexts::NtViewModeLines(startAsService)) program.LogActivity(line, 0);
  // Told after the lines, so the window behind the message already explains the mode.
  if (!attached) {
    program.core().msgBox().QorMsgBox(
        QStringLiteral("Failed to Initialize Service Control for the following reason : \n") + error, MsgBox::kOkOnly);
  }
}

CommonCollectorNTViewMode::~CommonCollectorNTViewMode() {
  CollectorProgram& program = context_.program;
  // The sink is cleared only while it is still this list, so a sink another window set later is
  // left alone.
  if (program.core().activity().sink() == activity_) program.core().setActivitySink(nullptr);
}

void CommonCollectorNTViewMode::BuildWindow() {
  CollectorProgram& program = context_.program;
  setObjectName(QStringLiteral("CommonCollectorNTViewMode"));
  setWindowIcon(CollectorProgramIcon());
  setWindowTitle(CollectorWindowTexts::ViewCaption(program.serviceName()));

  toolbar1_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { Toolbar_ButtonClick(key); });
  toolbar1_->widget()->setObjectName(QStringLiteral("Toolbar1"));
  Button(*toolbar1_, "page", "Activity Log", "Shows the collector service's log");
  Button(*toolbar1_, "connect", "NT Control", "Starts and stops the collector service");
  Button(*toolbar1_, "settings", "Configure", "Configures the collector");
  toolbar1_->widget()->addSeparator();
  Button(*toolbar1_, "help", "Help", "Displays Collector Documentation and Help");
  Button(*toolbar1_, "zintra", "About ...", "Displays Information about this collector version");
  Button(*toolbar1_, "close", "Close", "Closes NT Control Application");
  addToolBar(Qt::TopToolBarArea, toolbar1_->widget());
  addToolBarBreak(Qt::TopToolBarArea);
  toolbar2_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { Toolbar_ButtonClick(key); });
  toolbar2_->widget()->setObjectName(QStringLiteral("Toolbar2"));
  toolbar2_->widget()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toolbar2_->widget()->setIconSize(QSize(16, 16));
  Button(*toolbar2_, "wizard", "Switch to Tray Mode", "Restarts the Collector as a Windows Tray App");
  Button(*toolbar2_, "merge", "Historical Import", "Import Historical Data from Collector Source");
  Button(*toolbar2_, "book_edit", "Output Source Tags", "Outputs Source Tags to QORDATAXML File");
  addToolBar(Qt::TopToolBarArea, toolbar2_->widget());

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlBody"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->setSpacing(6);
  auto* frame = new QGroupBox(QStringLiteral("Collector Service"), central);
  frame->setObjectName(QStringLiteral("fraService"));
  auto* form = new QFormLayout;
  serviceName_ = new QLabel(frame);
  serviceName_->setObjectName(QStringLiteral("lblServiceName"));
  serviceName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_ = new QLabel(frame);
  status_->setObjectName(QStringLiteral("lblStatus"));
  QFont big = status_->font();
  big.setPointSizeF(big.pointSizeF() * 1.25);
  status_->setFont(big);
  form->addRow(QStringLiteral("Service Name:"), serviceName_);
  form->addRow(QStringLiteral("Status:"), status_);
  alreadyRunning_ = new QPushButton(QStringLiteral("The Collector Is Already Running as a NT Service"), frame);
  alreadyRunning_->setObjectName(QStringLiteral("cmdAlreadyRunning"));
  alreadyRunning_->setToolTip(QStringLiteral("Hides this notice"));
  connect(alreadyRunning_, &QPushButton::clicked, alreadyRunning_, &QPushButton::hide);
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->addLayout(form, 1);
  frameLayout->addWidget(alreadyRunning_, 0, Qt::AlignVCenter);
  layout->addWidget(frame);
  activity_ = new CollectorActivityList(central);
  layout->addWidget(activity_, 1);
  progress_ = new RunProgressPanel(central);
  layout->addWidget(progress_);
  setCentralWidget(central);

  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  panel1_ = new QLabel(bar);
  panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
  bar->addWidget(panel1_, 1);
  setStatusBar(bar);
  resize(780, 560);
}

void CommonCollectorNTViewMode::ShowStatus() {
  ShowServiceStatus(status_, watcher_->statusCaption(), watcher_->statusColour());
}

void CommonCollectorNTViewMode::Toolbar_ButtonClick(const QString& key) {
  // Keys are lowered first, so a key matches whatever its case. A key not listed below does
  // nothing.
  const QString k = key.toLower();
  CollectorProgram& program = context_.program;
  if (k == QLatin1String("page")) {
    // This window is not modal and deletes itself when closed, so each click opens a fresh one.
    auto* window = new CommonCollectorNTActivity(program, context_.services, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
  } else if (k == QLatin1String("connect")) {
    // This window is modal. Once it closes, the status is refreshed at once, because the user may
    // have started or stopped the service in it.
    CommonCollectorNTControl window(program, context_.services, this);
    window.exec();
    watcher_->RefreshStatus();
  } else if (k == QLatin1String("settings")) {
    OpenCollectorConfiguration(context_, CollectorWindowTexts::ServiceConfigCaption(program.serviceName()), true,
                               this);
  } else if (k == QLatin1String("help")) {
    program.ShowHelpTopic(QLatin1String(kHelpTopic));
  } else if (k == QLatin1String("zintra")) {
    ShowCollectorAbout(context_, this);
  } else if (k == QLatin1String("close")) {
    close();
  } else if (k == QLatin1String("wizard")) {
    SwitchToTrayMode();
  } else if (k == QLatin1String("merge")) {
    RunHistoricalImport();
  } else if (k == QLatin1String("book_edit")) {
    OpenSourceTagList(context_, this);
  }
}

void CommonCollectorNTViewMode::RunHistoricalImport() {
  // Guards against a second import. Both "Historical Import" and a close request can arrive while
  // one is running, and the close path depends on this flag.
  if (historicalRunning_) {
    context_.program.core().msgBox().QorMsgBox(
        QStringLiteral("A historical import is in progress. Another can be started when it has finished."),
        MsgBox::kExclamation);
    return;
  }
  historicalRunning_ = true;
  HistoricalImportHooks hooks;
  // The import asks this hook between tags. Once End() has set endRequested_, the import stops at
  // the next tag.
  hooks.stopRequested = [this] { return endRequested_; };
  try {
    qor::HistoricalImport(context_, *progress_, hooks, this);
  } catch (const QorError& e) {
    // Only QorError is caught here. It is logged, and the flag and progress strip are still reset
    // below.
    context_.program.LogActivity(QStringLiteral("ERROR: btnManual_Click() ") + e.text(), 0);
  }
  historicalRunning_ = false;
  progress_->Finish();
  // A close requested during the import was held back. It is carried out now that
  // historicalRunning_ is false. Trace: a close during the import leads to End(), then
  // RequestCancel. The import returns, and End() here then calls close(), which ends the program.
  if (endRequested_) End();
}

void CommonCollectorNTViewMode::SwitchToTrayMode() {
  if (historicalRunning_) {
    context_.program.core().msgBox().QorMsgBox(
        QStringLiteral("A historical import is in progress. The switch to tray mode can be started when it has "
                       "finished."),
        MsgBox::kExclamation);
    return;
  }
  CollectorProgram& program = context_.program;
  const CollectorModeSwitch modeSwitch{program.core().activity().line(), program.core().msgBox(),
                                       context_.executable, context_.launch, context_.wait};
  // The window ends only when the restart reports success. On failure it stays open and attached
  // to the service.
  if (modeSwitch.RestartAsTrayApplication(*watcher_)) End();
}

void CommonCollectorNTViewMode::End() {
  // Set before the ended_ check, so the import's stop hook sees the request even when End()
  // returns early.
  endRequested_ = true;
  if (ended_) return;
  if (historicalRunning_) {
    progress_->RequestCancel();  // the import stops at the next tag; End() follows it
    return;
  }
  // Goes through closeEvent, which emits programEnded().
  close();
}

void CommonCollectorNTViewMode::closeEvent(QCloseEvent* event) {
  // A window that has already ended accepts further closes without emitting programEnded() again.
  if (ended_) {
    event->accept();
    return;
  }
  // Closing the window in any way ends the program; an import in progress first stops.
  if (historicalRunning_) {
    // The close is refused for now and turned into End(). The window closes once the import
    // returns in RunHistoricalImport.
    event->ignore();
    End();
    return;
  }
  ended_ = true;
  endRequested_ = true;
  event->accept();
  emit programEnded();
}

}  // namespace qor
