/*
 * Opening functions called from the main window's menus. The modal windows are built on the stack,
 * run with exec and destroyed when exec returns, so no state carries over between openings. The
 * activity view is created on the heap, shown modeless and deletes itself when closed. Each
 * service window gets either a borrowed ServiceControl or one from
 * ResponsiveServiceControl::ForWindows.
 */
#include "importer/ui/config_dialogs/config_windows.h"

#include <QWidget>

#include "common/ui/responsive_service_control.h"
#include "importer/ui/config_dialogs/common_config_advanced.h"
#include "importer/ui/config_dialogs/common_config_collector.h"
#include "importer/ui/config_dialogs/common_config_nt_svc.h"
#include "importer/ui/config_dialogs/common_config_zintra.h"
#include "importer/ui/config_dialogs/common_nt_activity.h"
#include "importer/ui/config_dialogs/common_nt_control.h"
#include "importer/ui/config_dialogs/common_test_source.h"
#include "importer/ui/config_dialogs/custom_config.h"

namespace qor {
namespace {

// Loaded, shown modally over the main window and unloaded when it closes.
template <class Window, class... Args>
void ShowModal(Args&&... args) {
  // The window is built on the stack, and exec blocks until it closes. The window is then
  // destroyed as the function returns.
  Window window(std::forward<Args>(args)...);
  window.exec();
}

// With WA_DeleteOnClose, Qt deletes the window when it closes. The returned pointer must not be
// used after that.
QWidget* ShowModeless(CommonNTActivity* window) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  // Raising and activating brings a window opened behind others to the front.
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace

void OpenCommonConfigZintra(ImporterProgram& program, QWidget* parent) { ShowModal<CommonConfigZintra>(program, parent); }

void OpenCommonConfigCollector(ImporterProgram& program, QWidget* parent) {
  ShowModal<CommonConfigCollector>(program, parent);
}

void OpenCustomConfig(ImporterProgram& program, QWidget* parent) { ShowModal<CustomConfig>(program, parent); }

void OpenCommonConfigNTSvc(ImporterProgram& program, QWidget* parent) { ShowModal<CommonConfigNTSvc>(program, parent); }

void OpenCommonConfigAdvanced(ImporterProgram& program, QWidget* parent) {
  ShowModal<CommonConfigAdvanced>(program, parent);
}

void OpenCommonNTControl(ImporterProgram& program, QWidget* parent) {
  // The manager from ResponsiveServiceControl::ForWindows is passed straight into the window's
  // constructor.
  ShowModal<CommonNTControl>(program, ResponsiveServiceControl::ForWindows(), parent);
}

// The borrowed manager only needs to live until exec returns, because the window is destroyed
// then.
void OpenCommonNTControl(ImporterProgram& program, QWidget* parent, ServiceControl& control) {
  ShowModal<CommonNTControl>(program, control, parent);
}

QWidget* OpenCommonNTActivity(ImporterProgram& program, QWidget* parent) {
  // Every call creates a new window; earlier ones are not looked up or reused.
  return ShowModeless(new CommonNTActivity(program, ResponsiveServiceControl::ForWindows(), parent));
}

QWidget* OpenCommonNTActivity(ImporterProgram& program, QWidget* parent, ServiceControl& control) {
  return ShowModeless(new CommonNTActivity(program, control, parent));
}

void OpenCommonTestSource(ImporterProgram& program, QWidget* parent) { ShowModal<CommonTestSource>(program, parent); }

}  // namespace qor
