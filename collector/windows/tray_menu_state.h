#pragma once
// The tray icon's popup menu ("&Restore", "&Minimize", "About <program>", "&Exit"): which entries
// can be chosen, from how the tray window stands when the menu opens.
//   shown, normal      Minimize on,  Restore off
//   shown, minimised   Minimize off, Restore on
//   shown, maximised   both on
//   hidden             Restore on,   Minimize off
// And what closing the window means: closing it from its frame (the user) only minimises it - and
// hides it when the desktop has a notification area to bring it back from - while closing it by
// the program (Exit) goes on.
namespace qor {

enum class TrayWindowShow { Hidden, Normal, Minimised, Maximised };

struct TrayMenuState {
  bool restoreEnabled = false;
  bool minimizeEnabled = false;
  bool operator==(const TrayMenuState&) const = default;
};

TrayMenuState TrayMenuStateFor(TrayWindowShow show);

// A minimised tray window is hidden (it lives in the notification area only) when there is one.
inline bool HideWhenMinimised(bool trayAvailable) { return trayAvailable; }

}  // namespace qor
