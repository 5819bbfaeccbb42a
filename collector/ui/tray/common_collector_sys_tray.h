#pragma once
// CommonCollectorSysTray: the tray window's icon in the desktop's notification area (a
// QSystemTrayIcon) with its popup menu mnuPopup: "&Restore", "&Minimize", "About <program>" and
// "&Exit" (actions mRestore, mMinimize, mAbout, mExit), enabled by TrayMenuStateFor as the menu
// opens. A click or double click on the icon restores the window. The icon's picture follows the
// run state (the tray window sets it); its tip is the program name.
// Without a notification area (QSystemTrayIcon::isSystemTrayAvailable() false, or the tray window
// told so) nothing is shown there and the tray window stays reachable: minimising leaves it on the
// task bar instead of hiding it.
// MeResize (the window's state changed) hides a minimised window when there is an icon to bring
// it back; MeQueryUnload decides what a close means (TrayMenuState).
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include "collector/windows/tray_menu_state.h"

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace qor {

class CommonCollectorSysTray : public QObject {
  Q_OBJECT
 public:
  CommonCollectorSysTray(QMainWindow* mainWindow, const QString& programName, bool trayAvailable,
                         QObject* parent = nullptr);
  ~CommonCollectorSysTray() override;

  bool available() const { return available_; }
  void setTrayIcon(const QIcon& icon);
  QIcon trayIcon() const { return icon_; }
  // The tip text, cut to 64 characters.
  void setTooltip(const QString& tip);
  QString tooltip() const { return tip_; }

  QMenu* menu() const { return menu_; }
  // Enables the menu entries for the window as it stands now.
  void UpdateMenu();
  TrayWindowShow windowShow() const;

  void Restore();
  void Minimize();
  // The main window's state changed.
  void MeResize();
  // Whether a close of the main window goes on (closing by the program); a close by the user is
  // turned into minimising (and hiding, with an icon).
  bool MeQueryUnload(bool closingByProgram);
  // Takes the icon out of the notification area.
  void Remove();

 signals:
  void aboutRequested();
  void exitRequested();

 private:
  QPointer<QMainWindow> main_;
  bool available_;
  QString tip_;
  QIcon icon_;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* menu_;
  QAction* restore_;
  QAction* minimize_;
  QAction* about_;
  QAction* exit_;
  Qt::WindowStates lastShown_ = Qt::WindowNoState;
};

}  // namespace qor
