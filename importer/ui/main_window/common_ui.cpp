/*
 * Builds and runs the main window. The constructor creates the import runner and both seam holders
 * in its initialiser list, so the seams are in place before any widget exists. It then builds the
 * widgets, wires the import's signals to the progress panel and to its own slots, restores the
 * geometry and runs FormLoad. UpdateCommands recomputes each import command's enabled state and
 * tooltip from whether an import is running and whether a picker seam is set. closeEvent refuses
 * to close during an import and records the request in closeAfterImport_.
 */
#include "importer/ui/main_window/common_ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/importer_config_keys.h"
#include "common/interface_id.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/config_password_seam.h"
#include "importer/ui/import_dialogs/import_dialog_seams.h"
#include "common/ui/icon_manager.h"
#include "importer/ui/main_window/activity_list.h"
#include "importer/ui/main_window/import_progress_panel.h"
#include "importer/ui/main_window/interactive_import.h"
#include "importer/ui/main_window/window_geometry.h"

namespace qor {
namespace {

constexpr const char* kGeometryName = "CommonUI";
// Dynamic property holding each command's normal tooltip, so UpdateCommands can restore it after
// showing a reason instead.
constexpr const char* kEnabledToolTip = "qorEnabledToolTip";

}  // namespace

CommonUI::CommonUI(ImporterProgram& program, const IconManager& icons, CommonUIOptions options, QWidget* parent)
    : QMainWindow(parent),
      program_(program),
      icons_(icons),
      options_(std::move(options)),
      imports_(std::make_unique<InteractiveImport>(program)),
      configPassword_(std::make_unique<ConfigPasswordSeam>(program, this)),
      importDialogs_(std::make_unique<ImportDialogSeams>(program, this)) {
  setObjectName(QStringLiteral("CommonUI"));
  setMinimumSize(560, 360);
  resize(960, 620);
  BuildCentralArea();
  BuildMenus();
  BuildToolBar();

  statusPanel_ = new QLabel(this);
  statusPanel_->setObjectName(QStringLiteral("StatusBar1Panel1"));
  statusPanel_->setTextFormat(Qt::PlainText);
  // A long activity line must not widen the window: the panel shows what fits.
  statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusPanel_->setMinimumWidth(1);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(statusPanel_, 1);
  connect(activityList_, &ActivityList::lineChosen, this, [this](const QString& line) {
    statusPanel_->setText(line);
    statusPanel_->setToolTip(line);
  });

  connect(imports_.get(), &InteractiveImport::started, this, &CommonUI::ImportStarted);
  // Progress and cancel notices go straight to the panel; its Cancel button goes straight back to
  // RequestCancel.
  connect(imports_.get(), &InteractiveImport::progressed, progressPanel_, &ImportProgressPanel::Show);
  connect(imports_.get(), &InteractiveImport::cancelling, progressPanel_, &ImportProgressPanel::ShowCancelling);
  connect(imports_.get(), &InteractiveImport::finished, this, &CommonUI::ImportFinished);
  connect(progressPanel_, &ImportProgressPanel::cancelClicked, imports_.get(), &InteractiveImport::RequestCancel);

  // Geometry is restored before FormLoad, while the window is still unshown.
  WindowGeometry(options_.geometryFile).Restore(*this, QLatin1String(kGeometryName));
  FormLoad();
}

CommonUI::~CommonUI() {
  // The list goes with the window: activity lines go to the log only from here on.
  if (program_.activity().sink() == activityList_) program_.setActivitySink(nullptr);
  importDialogs_.reset();
  configPassword_.reset();
}

void CommonUI::BuildCentralArea() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralArea"));
  activityList_ = new ActivityList(central);
  progressPanel_ = new ImportProgressPanel(icons_, central);
  progressPanel_->hide();
  // The list fills the window from the toolbar down to the status bar; the progress strip joins
  // below it while an import runs.
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(activityList_, 1);
  layout->addWidget(progressPanel_);
  setCentralWidget(central);
  // Tab goes from the list to the progress strip's Cancel button.
  setTabOrder(activityList_, progressPanel_->cancelButton());
}

void CommonUI::FormLoad() {
  setWindowIcon(icons_.icon(QStringLiteral("zintra")));
  program_.setActivitySink(activityList_);
  // The list is emptied before the first line, so it begins with "Configuration loaded from".
  program_.ClearActivityLog();
  program_.LogActivity(QStringLiteral("Configuration loaded from ") + program_.config().path(), 0);
  // A zero id means no collector is designated, and the guidance goes through AppendToList rather
  // than LogActivity.
  if (InterfaceIdOfText(program_.config().item(QString::fromLatin1(ImporterKeys::kG2ServerInterfaceId))) == 0) {
    const ActivityLog& activity = program_.activity();
    activity.AppendToList(QStringLiteral(
        "WARNING : No designation has been made for this collector instance. Use 'Configuration\\Collector "
        "Configuration' to set it."));
    activity.AppendToList(
        QStringLiteral("Go to 'Help\\Chapters\\Step-by-step Configuration Instructions' for configuration help"));
  }
  // Runs last, so enablement sees the seams set in the initialiser list.
  UpdateCommands();
}

QString CommonUI::statusText() const { return statusPanel_->text(); }

QAction* CommonUI::NewCommand(const QString& objectName, const QString& caption, const QString& iconKey) {
  auto* action = new QAction(caption, this);
  action->setObjectName(objectName);
  if (!iconKey.isEmpty()) action->setIcon(icons_.icon(iconKey));
  return action;
}

void CommonUI::UpdateCommands() {
  const bool idle = !imports_->running();
  const bool picker = program_.seams().variablePicker != nullptr;
  for (QAction* action : importCommands_) {
    const bool needsPicker = selectedVariableCommands_.contains(action);
    // For example, a selected-variables command while idle with no picker seam is disabled; with
    // the seam set, it is enabled.
    const bool enabled = idle && (!needsPicker || picker);
    action->setEnabled(enabled);
    // The normal tooltip is read afresh each time, so a command without the property gets an empty
    // tooltip when enabled.
    QString tip = action->property(kEnabledToolTip).toString();
    if (!idle) {
      tip = QStringLiteral("Not while an import runs: wait for it to finish or cancel it.");
    } else if (needsPicker && !picker) {
      tip = QStringLiteral("Needs the variable picker window, which is not available.");
    }
    action->setToolTip(tip);
    action->setStatusTip(tip);
  }
}

void CommonUI::closeEvent(QCloseEvent* event) {
  if (imports_->running()) {
    // Ending in the middle of a slot could leave its value unwritten while the next ones were
    // being prepared: stop at the boundary first, then close.
    closeAfterImport_ = true;
    // The event is ignored so the window stays open; the flag records that a close was asked for.
    imports_->RequestCancel();
    event->ignore();
    return;
  }
  // Geometry is saved only on a close that is accepted.
  WindowGeometry(options_.geometryFile).Save(*this, QLatin1String(kGeometryName));
  event->accept();
  emit programEnded();
}

bool CommonUI::OpenUrl(const QUrl& url) {
  // An injected opener takes precedence over the desktop's handler.
  if (options_.openUrl) return options_.openUrl(url);
  return QDesktopServices::openUrl(url);
}

}  // namespace qor
