/*
 * Shows a service's recent log and its state in a modeless dialog driven by a QorntSvcWatcher.
 * load builds the toolbar, a read-only log view and a two-panel status bar, and wires the
 * watcher's statusChanged and logChanged signals to those widgets. It then initialises service
 * control and the log view, in that order. A failed service control only marks the state panel,
 * while a failed log view is reported and keeps log auto refresh from starting. Toolbar keys reach
 * onToolbar in lower case.
 */
#include "common/ui/service_activity_window.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "common/ui/service_status_view.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "foundation/service/service_control.h"

namespace qor {

// In this owning form, control_ refers to the object held in ownedControl_, which is declared
// first and therefore set before the reference binds.
ServiceActivityWindow::ServiceActivityWindow(ServiceWindowSetup setup, std::unique_ptr<ServiceControl> control,
                                             QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), ownedControl_(std::move(control)), control_(*ownedControl_) {
  load();
}

// In this borrowing form, the caller must keep control alive as long as the window and its
// watcher.
ServiceActivityWindow::ServiceActivityWindow(ServiceWindowSetup setup, ServiceControl& control, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), control_(control) {
  load();
}

ServiceActivityWindow::~ServiceActivityWindow() = default;

void ServiceActivityWindow::logLine(const QString& line) const {
  if (setup_.log) setup_.log->WriteLog(line, 1);
}

void ServiceActivityWindow::load() {
  setObjectName(setup_.objectName);
  setWindowTitle(setup_.caption);
  // Default opener, replaceable through setFileOpener after construction; it returns false when
  // the desktop cannot open the file.
  fileOpener_ = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("Manually refreshes log file view"));
  toolbar_->add(QStringLiteral("order"), QStringLiteral("View Full Log"), QStringLiteral("Opens full Log File"));
  toolbar_->widget()->addSeparator();
  toolbar_->add(QStringLiteral("help"), QStringLiteral("Help"), QLatin1String(ToolbarTips::kHelp));
  toolbar_->add(QStringLiteral("Close"), QStringLiteral("Close"), QLatin1String(ToolbarTips::kClose));

  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("txtLog"));
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  panel1_ = new QLabel(bar);
  panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
  panel2_ = new QLabel(bar);
  panel2_->setObjectName(QStringLiteral("StatusBar1Panel2"));
  bar->addWidget(panel1_, 1);
  bar->addPermanentWidget(panel2_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar_->widget());
  layout->addWidget(log_, 1);
  layout->addWidget(bar);
  setMinimumSize(640, 420);

  panel1_->setText(setup_.serviceName.trimmed());
  watcher_ = std::make_unique<QorntSvcWatcher>(control_, setup_.programFolder, setup_.programName, setup_.log);
  // Connected before Init so status changes raised while the watcher initialises also reach the
  // panel.
  connect(watcher_.get(), &QorntSvcWatcher::statusChanged, this,
          [this] { ShowServiceStatus(panel2_, watcher_->statusCaption(), watcher_->statusColour()); });
  connect(watcher_.get(), &QorntSvcWatcher::logChanged, this, [this](const QString& text) {
    QString shown = text;
    // Windows line ends become plain newlines before display.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    log_->setPlainText(shown);  // newest line first: the view stays at the top
  });
  watcher_->Init(this);
  QString error;
  // On failure the state panel shows N/A in red, with the reason as tooltip and in the log, but
  // the log view is still set up.
  if (watcher_->InitServiceControl(setup_.serviceName, &error)) {
    ShowServiceStatus(panel2_, watcher_->statusCaption(), watcher_->statusColour());
    watcher_->EnableStatusAutoRefresh(setup_.statusSeconds);
  } else {
    ShowServiceStatus(panel2_, QorntSvcWatcher::kNotAvailable, QorntSvcWatcher::kRed);
    panel2_->setToolTip(error);
    logLine(QStringLiteral("Service activity view: ") + error);
  }
  if (!watcher_->InitLogView(&error)) {
    if (setup_.msgBox) {
      setup_.msgBox->QorMsgBox(QStringLiteral("Failed to Initialize Log View for the following reason : \n") + error,
                               MsgBox::kExclamation);
    }
    // Leaves the window open without log auto refresh; the status refresh started above keeps
    // running.
    return;
  }
  watcher_->EnableLogAutoRefresh(setup_.logSeconds, setup_.logBytes);
  watcher_->RefreshLog();  // the configured amount at once, not only from the first tick
}

void ServiceActivityWindow::onToolbar(const QString& key) {
  if (key == QLatin1String("refresh")) {
    watcher_->RefreshLog();
  } else if (key == QLatin1String("order")) {
    const QString path = watcher_->LastLogFilePath();
    // An empty path, a missing opener or a failed open all end in the same log line naming the
    // path.
    if (path.isEmpty() || !fileOpener_ || !fileOpener_(path))
      logLine(QStringLiteral("Service activity view: unable to open the log file '") + path + QStringLiteral("'"));
  } else if (key == QLatin1String("help")) {
    if (setup_.help) setup_.help(setup_.helpTopic);
  } else if (key == QLatin1String("close")) {
    close();
  }
}

}  // namespace qor
