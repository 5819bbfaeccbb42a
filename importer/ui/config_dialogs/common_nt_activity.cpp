#include "importer/ui/config_dialogs/common_nt_activity.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "foundation/service/service_control.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/service_window_settings.h"
#include "importer/ui/config_dialogs/service_status_view.h"

namespace qor {

CommonNTActivity::CommonNTActivity(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent)
    : QDialog(parent), program_(program), ownedControl_(std::move(control)), control_(*ownedControl_) {
  load();
}

CommonNTActivity::CommonNTActivity(ImporterProgram& program, ServiceControl& control, QWidget* parent)
    : QDialog(parent), program_(program), control_(control) {
  load();
}

CommonNTActivity::~CommonNTActivity() = default;

void CommonNTActivity::load() {
  setObjectName(QStringLiteral("CommonNTActivity"));
  fileOpener_ = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("Reads the service's log now"));
  toolbar_->add(QStringLiteral("order"), QStringLiteral("Open Log File"),
                QStringLiteral("Opens the service's current log file"));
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

  const ServiceWindowSettings settings = ServiceWindowSettings::Read(program_.config());
  setWindowTitle(ServiceWindows::ActivityCaption(settings.serviceName));
  panel1_->setText(settings.serviceName.trimmed());
  watcher_ = std::make_unique<QorntSvcWatcher>(control_, program_.programFolder(), program_.programName(),
                                               &program_.log());
  connect(watcher_.get(), &QorntSvcWatcher::statusChanged, this,
          [this] { ShowServiceStatus(panel2_, watcher_->statusCaption(), watcher_->statusColour()); });
  connect(watcher_.get(), &QorntSvcWatcher::logChanged, this, [this](const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    log_->setPlainText(shown);  // newest line first: the view stays at the top
  });
  watcher_->Init(this);
  QString error;
  if (watcher_->InitServiceControl(settings.serviceName, &error)) {
    ShowServiceStatus(panel2_, watcher_->statusCaption(), watcher_->statusColour());
  } else {
    ShowServiceStatus(panel2_, QorntSvcWatcher::kNotAvailable, QorntSvcWatcher::kRed);
    panel2_->setToolTip(error);
    program_.log().WriteLog(QStringLiteral("Service activity view: ") + error, 1);
  }
  if (!watcher_->InitLogView(&error)) {
    program_.msgBox().QorMsgBox(QStringLiteral("Failed to Initialize Log View for the following reason : \n") + error,
                                MsgBox::kExclamation);
    return;
  }
  watcher_->EnableLogAutoRefresh(settings.logRefreshSeconds, settings.logRefreshBytes);
  watcher_->RefreshLog();  // the configured amount at once, not only from the first tick
}

void CommonNTActivity::onToolbar(const QString& key) {
  if (key == QLatin1String("refresh")) {
    watcher_->RefreshLog();
  } else if (key == QLatin1String("order")) {
    const QString path = watcher_->LastLogFilePath();
    if (path.isEmpty() || !fileOpener_ || !fileOpener_(path))
      program_.log().WriteLog(QStringLiteral("Service activity view: unable to open the log file '") + path +
                                  QStringLiteral("'"),
                              1);
  } else if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(ServiceWindows::kActivityHelpTopic));
  } else if (key == QLatin1String("close")) {
    close();
  }
}

}  // namespace qor
