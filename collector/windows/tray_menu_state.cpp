/*
 * Maps each window state to the menu's enabled flags: Restore first, then Minimize.
 */
#include "collector/windows/tray_menu_state.h"

namespace qor {

TrayMenuState TrayMenuStateFor(TrayWindowShow show) {
  switch (show) {
    case TrayWindowShow::Normal: return {false, true};
    case TrayWindowShow::Minimised: return {true, false};
    case TrayWindowShow::Maximised: return {true, true};
    case TrayWindowShow::Hidden: return {true, false};
  }
  // Any value outside the enum leaves both entries off.
  return {};
}

}  // namespace qor
