/*
 * Shows a service's name and state in a dialog with start and stop buttons, driven by a
 * QorntSvcWatcher. load builds the toolbar, a framed form with name and state labels, an optional
 * note and a one-panel status bar, then attaches the watcher to the service. Only after a
 * successful attach does it fill the status bar and start periodic status refresh. Toolbar clicks
 * reach onToolbar with lower-case keys.
 */
#include "common/ui/service_status_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "common/ui/service_status_view.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "foundation/service/service_control.h"

namespace qor {

// control_ binds to the object in ownedControl_, which is declared before it and so initialised
// first.
ServiceStatusWindow::ServiceStatusWindow(ServiceWindowSetup setup, std::unique_ptr<ServiceControl> control,
                                         QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), ownedControl_(std::move(control)), control_(*ownedControl_) {
  load();
}

ServiceStatusWindow::ServiceStatusWindow(ServiceWindowSetup setup, ServiceControl& control, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), control_(control) {
  load();
}

ServiceStatusWindow::~ServiceStatusWindow() = default;

void ServiceStatusWindow::load() {
  setObjectName(setup_.objectName);
  setWindowTitle(setup_.caption);

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("add"), QStringLiteral("Start Service"), QStringLiteral("Attempts to start service"));
  toolbar_->add(QStringLiteral("stop"), QStringLiteral("Stop Service"), QStringLiteral("Attempts to stop service"));
  toolbar_->widget()->addSeparator();
  toolbar_->add(QStringLiteral("help"), QStringLiteral("Help"), QLatin1String(ToolbarTips::kHelp));
  toolbar_->add(QStringLiteral("Close"), QStringLiteral("Close"), QLatin1String(ToolbarTips::kClose));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolbar_->widget());
  auto* frame = new QGroupBox(setup_.frameCaption, this);
  auto* form = new QFormLayout(frame);
  serviceName_ = new QLabel(frame);
  serviceName_->setObjectName(QStringLiteral("lblServiceName"));
  serviceName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_ = new QLabel(frame);
  status_->setObjectName(QStringLiteral("lblStatus"));
  QFont big = status_->font();
  // Scales the state label's font, e.g. a 10-point font becomes 14 points.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  status_->setFont(big);
  form->addRow(QStringLiteral("Service Name:"), serviceName_);
  form->addRow(QStringLiteral("Status:"), status_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 6);
  body->addWidget(frame);
  // The note label exists only for a non-empty note, so lblNote may be absent.
  if (!setup_.note.isEmpty()) {
    auto* note = new QLabel(setup_.note, this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    body->addWidget(note);
  }
  body->addStretch();
  layout->addLayout(body, 1);
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  panel1_ = new QLabel(bar);
  panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
  bar->addWidget(panel1_, 1);
  layout->addWidget(bar);
  setMinimumSize(420, 220);

  serviceName_->setText(setup_.serviceName.trimmed());
  watcher_ = std::make_unique<QorntSvcWatcher>(control_, setup_.programFolder, setup_.programName, setup_.log);
  // Connected before Init so status changes raised during initialisation also reach the label.
  connect(watcher_.get(), &QorntSvcWatcher::statusChanged, this,
          [this] { ShowServiceStatus(status_, watcher_->statusCaption(), watcher_->statusColour()); });
  watcher_->Init(this);
  QString error;
  // On failure the state shows N/A in red with the reason as tooltip. The reason is also reported
  // in a box when a message handler is set, and load stops there: attached_ stays false and no
  // status refresh starts.
  if (!watcher_->InitServiceControl(setup_.serviceName, &error)) {
    ShowServiceStatus(status_, QorntSvcWatcher::kNotAvailable, QorntSvcWatcher::kRed);
    status_->setToolTip(error);
    if (setup_.msgBox) {
      setup_.msgBox->QorMsgBox(QStringLiteral("Failed to Initialize Service Control for the following reason : \n") +
                                   error,
                               MsgBox::kExclamation);
    }
    return;
  }
  // Set only on this path, after service control succeeded.
  attached_ = true;
  ShowServiceStatus(status_, watcher_->statusCaption(), watcher_->statusColour());
  // The status bar shows the watcher's service name, not the trimmed setup name shown in the form.
  panel1_->setText(watcher_->NTserviceNAME());
  watcher_->EnableStatusAutoRefresh(setup_.statusSeconds);
}

void ServiceStatusWindow::onToolbar(const QString& key) {
  if (key == QLatin1String("add")) {
    watcher_->StartNTservice();
  } else if (key == QLatin1String("stop")) {
    watcher_->StopNTservice();
  } else if (key == QLatin1String("help")) {
    if (setup_.help) setup_.help(setup_.helpTopic);
  } else if (key == QLatin1String("close")) {
    // Closes through reject(), so a caller using exec() sees the dialog as rejected.
    reject();
  }
}

}  // namespace qor
