#include "importer/ui/config_dialogs/common_nt_control.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/ui/dialog_toolbar.h"
#include "foundation/service/qornt_svc_watcher.h"
#include "foundation/service/service_control.h"
#include "importer/core/program/importer_program.h"
#include "importer/dialogs/service_window_settings.h"
#include "importer/ui/config_dialogs/service_status_view.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace qor {

CommonNTControl::CommonNTControl(ImporterProgram& program, std::unique_ptr<ServiceControl> control, QWidget* parent)
    : QDialog(parent), program_(program), ownedControl_(std::move(control)), control_(*ownedControl_) {
  load();
}

CommonNTControl::CommonNTControl(ImporterProgram& program, ServiceControl& control, QWidget* parent)
    : QDialog(parent), program_(program), control_(control) {
  load();
}

CommonNTControl::~CommonNTControl() = default;

void CommonNTControl::load() {
  setObjectName(QStringLiteral("CommonNTControl"));
  setWindowTitle(QLatin1String(ServiceWindows::kControlCaption));

  toolbar_ = std::make_unique<DialogToolbar>(this, [this](const QString& key) { onToolbar(key); });
  toolbar_->add(QStringLiteral("add"), QStringLiteral("Start Service"), QStringLiteral("Starts the service"));
  toolbar_->add(QStringLiteral("stop"), QStringLiteral("Stop Service"), QStringLiteral("Stops the service"));
  toolbar_->widget()->addSeparator();
  toolbar_->add(QStringLiteral("help"), QStringLiteral("Help"), QLatin1String(ToolbarTips::kHelp));
  toolbar_->add(QStringLiteral("Close"), QStringLiteral("Close"), QLatin1String(ToolbarTips::kClose));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolbar_->widget());
  QGroupBox* frame = Frame(QStringLiteral("Automated Import Service"), this);
  auto* form = new QFormLayout(frame);
  serviceName_ = new QLabel(frame);
  serviceName_->setObjectName(QStringLiteral("lblServiceName"));
  serviceName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_ = new QLabel(frame);
  status_->setObjectName(QStringLiteral("lblStatus"));
  QFont big = status_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  status_->setFont(big);
  form->addRow(QStringLiteral("Service Name:"), serviceName_);
  form->addRow(QStringLiteral("Status:"), status_);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 6);
  body->addWidget(frame);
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

  const ServiceWindowSettings settings = ServiceWindowSettings::Read(program_.config());
  serviceName_->setText(settings.serviceName.trimmed());
  watcher_ = std::make_unique<QorntSvcWatcher>(control_, program_.programFolder(), program_.programName(),
                                               &program_.log());
  connect(watcher_.get(), &QorntSvcWatcher::statusChanged, this,
          [this] { ShowServiceStatus(status_, watcher_->statusCaption(), watcher_->statusColour()); });
  watcher_->Init(this);
  QString error;
  if (!watcher_->InitServiceControl(settings.serviceName, &error)) {
    ShowServiceStatus(status_, QorntSvcWatcher::kNotAvailable, QorntSvcWatcher::kRed);
    status_->setToolTip(error);
    program_.msgBox().QorMsgBox(
        QStringLiteral("Failed to Initialize Service Control for the following reason : \n") + error,
        MsgBox::kExclamation);
    return;
  }
  ShowServiceStatus(status_, watcher_->statusCaption(), watcher_->statusColour());
  panel1_->setText(watcher_->NTserviceNAME());
  watcher_->EnableStatusAutoRefresh(settings.statusRefreshSeconds);
}

void CommonNTControl::onToolbar(const QString& key) {
  if (key == QLatin1String("add")) {
    watcher_->StartNTservice();
  } else if (key == QLatin1String("stop")) {
    watcher_->StopNTservice();
  } else if (key == QLatin1String("help")) {
    program_.ShowHelpTopic(QLatin1String(ServiceWindows::kControlHelpTopic));
  } else if (key == QLatin1String("close")) {
    reject();
  }
}

}  // namespace qor
