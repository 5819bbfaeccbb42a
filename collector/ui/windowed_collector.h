#pragma once
// The windowed modes of m52904 (the command line "TRAYAPP", "NTCONTROL", "VISIBLE", or none):
//   RunWindowedCollector  builds the collector's program object as every entry point does, with
//                         what the windows add (message boxes as QMessageBox windows, help pages
//                         in the desktop's browser, the event pump between tags, the configuration
//                         password window, the service manager behind a responsive wrapper), runs
//                         the start-up (a configuration that cannot be read ends the program with
//                         1), opens the window of the mode it decided and runs until the program
//                         ends (0). Needs a QApplication.
//   StartTrayApplication  the single-instance rule, then the tray window: when another tray
//                         instance with the same caption runs, "The Collector is already running."
//                         and nothing opens. A lock file that cannot be made is logged and the
//                         window opens all the same.
//   StartNTViewMode       the view/control window, shown.
#include <QString>
#include <memory>

namespace qor {

struct CollectorWindowContext;
class CommonCollectorNTViewMode;
class CommonCollectorUI;
class SingleInstanceLock;

struct TrayApplication {
  std::unique_ptr<SingleInstanceLock> lock;
  std::unique_ptr<CommonCollectorUI> window;
  TrayApplication();
  TrayApplication(TrayApplication&&) noexcept;
  TrayApplication& operator=(TrayApplication&&) noexcept;
  ~TrayApplication();
};

// Null window: another instance runs (told) - the program ends. runtimeFolder: where the lock lies
// (empty: the user's runtime folder).
TrayApplication StartTrayApplication(CollectorWindowContext& context, const QString& runtimeFolder = QString());
std::unique_ptr<CommonCollectorNTViewMode> StartNTViewMode(CollectorWindowContext& context);

int RunWindowedCollector(const QString& commandLine);

// Whether a window can be shown: a Qt platform is named (QT_QPA_PLATFORM) or a desktop session is
// there (DISPLAY or WAYLAND_DISPLAY). Needs no QApplication.
bool CollectorDisplayAvailable();

}  // namespace qor
