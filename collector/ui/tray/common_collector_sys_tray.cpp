/*
 * Keeps the tray window's notification-area icon and popup menu, and carries out restore, minimise
 * and close for that window. The menu is always built; the QSystemTrayIcon exists only when a
 * notification area is available, and each use checks tray_. The main window is held through a
 * QPointer, so the methods return early once it is gone. lastShown_ keeps the last non-minimised
 * state, so Restore brings a maximised window back maximised.
 */
#include "collector/ui/tray/common_collector_sys_tray.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace qor {

CommonCollectorSysTray::CommonCollectorSysTray(QMainWindow* mainWindow, const QString& programName,
                                               bool trayAvailable, QObject* parent)
    : QObject(parent), main_(mainWindow), available_(trayAvailable) {
  setObjectName(QStringLiteral("CommonCollectorSysTray"));
  // The menu is parented to the main window, not to this object.
  menu_ = new QMenu(mainWindow);
  menu_->setObjectName(QStringLiteral("mnuPopup"));
  restore_ = menu_->addAction(QStringLiteral("&Restore"));
  restore_->setObjectName(QStringLiteral("mRestore"));
  minimize_ = menu_->addAction(QStringLiteral("&Minimize"));
  minimize_->setObjectName(QStringLiteral("mMinimize"));
  about_ = menu_->addAction(QStringLiteral("About ") + programName);
  about_->setObjectName(QStringLiteral("mAbout"));
  menu_->addSeparator();
  exit_ = menu_->addAction(QStringLiteral("&Exit"));
  exit_->setObjectName(QStringLiteral("mExit"));
  connect(menu_, &QMenu::aboutToShow, this, &CommonCollectorSysTray::UpdateMenu);
  connect(restore_, &QAction::triggered, this, &CommonCollectorSysTray::Restore);
  connect(minimize_, &QAction::triggered, this, &CommonCollectorSysTray::Minimize);
  connect(about_, &QAction::triggered, this, &CommonCollectorSysTray::aboutRequested);
  connect(exit_, &QAction::triggered, this, &CommonCollectorSysTray::exitRequested);
  setTooltip(programName);

  if (available_) {
    tray_ = new QSystemTrayIcon(this);
    tray_->setObjectName(QStringLiteral("trayIcon"));
    tray_->setContextMenu(menu_);
    tray_->setToolTip(tip_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      // A single click (Trigger) restores the window as well as a double click; other activations
      // such as the context click are left to the menu.
      if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) Restore();
    });
  }
}

CommonCollectorSysTray::~CommonCollectorSysTray() { Remove(); }

void CommonCollectorSysTray::setTrayIcon(const QIcon& icon) {
  // The picture is stored even without a tray icon, so trayIcon() answers what was last set; the
  // tray icon first appears with its first picture, not at construction.
  icon_ = icon;
  if (!tray_) return;
  tray_->setIcon(icon);
  if (!tray_->isVisible()) tray_->show();
}

void CommonCollectorSysTray::setTooltip(const QString& tip) {
  // Longer tips are cut to their first 64 characters, in tip_ too.
  tip_ = tip.left(64);
  if (tray_) tray_->setToolTip(tip_);
}

TrayWindowShow CommonCollectorSysTray::windowShow() const {
  if (!main_ || !main_->isVisible()) return TrayWindowShow::Hidden;
  if (main_->isMinimized()) return TrayWindowShow::Minimised;
  if (main_->isMaximized()) return TrayWindowShow::Maximised;
  return TrayWindowShow::Normal;
}

void CommonCollectorSysTray::UpdateMenu() {
  const TrayMenuState state = TrayMenuStateFor(windowShow());
  restore_->setEnabled(state.restoreEnabled);
  minimize_->setEnabled(state.minimizeEnabled);
}

void CommonCollectorSysTray::Restore() {
  if (!main_) return;
  const Qt::WindowStates state = main_->windowState();
  if (!main_->isVisible() || (state & Qt::WindowMinimized)) {
    // Minimised is dropped from the remembered state and Active added; a window minimised from
    // maximised comes back maximised.
    main_->setWindowState((lastShown_ & ~Qt::WindowMinimized) | Qt::WindowActive);
    main_->show();
  }
  main_->raise();
  main_->activateWindow();
}

void CommonCollectorSysTray::Minimize() {
  if (!main_) return;
  if (!main_->isVisible()) return;
  // MeResize runs here directly and may run again from the window's state-change event; each run
  // only queues a hide that first rechecks the window is still minimised.
  main_->setWindowState(main_->windowState() | Qt::WindowMinimized);
  MeResize();
}

void CommonCollectorSysTray::MeResize() {
  if (!main_) return;
  const Qt::WindowStates state = main_->windowState();
  if (!(state & Qt::WindowMinimized)) {
    // Only states without Minimised are recorded, for Restore to reuse.
    lastShown_ = state;
    return;
  }
  // Hidden a moment later: hiding inside the state change would undo it on some desktops.
  if (HideWhenMinimised(available_)) QTimer::singleShot(0, main_, [window = main_] {
      if (window && window->isMinimized()) window->hide();
    });
}

bool CommonCollectorSysTray::MeQueryUnload(bool closingByProgram) {
  // A close the program started goes on; a user's close is refused and becomes Minimize.
  if (closingByProgram) return true;
  Minimize();
  return false;
}

void CommonCollectorSysTray::Remove() {
  if (tray_) tray_->hide();
}

}  // namespace qor
