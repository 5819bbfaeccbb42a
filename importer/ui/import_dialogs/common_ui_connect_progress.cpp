/*
 * Shows the small connecting window and, when run modally, starts the connection attempt armed in
 * CommonUIConnectProgressModel once the window is up. showEvent, WindowActivate and the fallback
 * in RunModal each ask the model through ShowOnActivate and then call Activate. The model's
 * Activated decides whether to proceed, which keeps the attempt to a single run. When Activated
 * returns true, Activate hides the window, and hiding ends exec().
 */
#include "importer/ui/import_dialogs/common_ui_connect_progress.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr const char* kHostProductName = "Zintra Plant Operations Database";

}  // namespace

CommonUIConnectProgress::CommonUIConnectProgress(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CommonUIConnectProgress"));
  setWindowTitle(QStringLiteral("Zintra"));
  // Without the close button, and with reject() doing nothing, neither the frame nor Escape can
  // close the window.
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* connecting = new QLabel(QString::fromLatin1(CommonUIConnectProgressModel::kConnectingCaption), this);
  connecting->setObjectName(QStringLiteral("lblConnecting"));
  QFont bold = connecting->font();
  bold.setBold(true);
  connecting->setFont(bold);
  auto* product = new QLabel(QString::fromLatin1(kHostProductName), this);
  product->setObjectName(QStringLiteral("lblProduct"));
  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("ProgressBar1"));
  bar->setRange(0, 0);  // busy: how long the server takes is not known
  bar->setTextVisible(false);
  layout->addWidget(connecting);
  layout->addWidget(product);
  layout->addWidget(bar);
  setMinimumWidth(320);
}

void CommonUIConnectProgress::RunModal(std::function<void()> work) {
  model_.Arm(std::move(work));
  setModal(true);
  // exec blocks until the window is hidden.
  exec();
  // Shown but never activated (no window system to activate it): the attempt still runs once.
  if (model_.ShowOnActivate()) Activate();
  // Switched back so a later plain show() works as a modeless indicator.
  setModal(false);
}

void CommonUIConnectProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Queued, so the window is painted before the attempt blocks.
  if (model_.ShowOnActivate()) QTimer::singleShot(0, this, [this] { Activate(); });
}

bool CommonUIConnectProgress::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && model_.ShowOnActivate()) {
    // Queued so the activation event finishes before the attempt can block.
    QTimer::singleShot(0, this, [this] { Activate(); });
  }
  return QDialog::event(event);
}

void CommonUIConnectProgress::Activate() {
  // When the model does not report activation, the window stays up.
  if (!model_.Activated()) return;
  if (isVisible()) hide();
}

}  // namespace qor
