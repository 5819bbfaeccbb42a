#pragma once
// The interactive mode of m30871 (the command line is anything but "NTSERVICE"):
//   RunInteractiveImporter  builds the importer's program object the way every entry point does,
//                           with what the windows add (message boxes as QMessageBox windows, help
//                           pages in the desktop's browser, the event pump of long work), runs the
//                           start-up (a configuration that cannot be read is reported and ends the
//                           program with 1), opens the main window and runs until it closes.
//   StartInteractive        the last start-up step: the main window, captioned "M30871 <description>
//                           v1.0.1 - Interactive Mode", shown (not modal).
// Needs a QApplication.
#include <QString>
#include <memory>

#include "importer/ui/main_window/common_ui.h"

namespace qor {

class IconManager;
class ImporterProgram;

std::unique_ptr<CommonUI> StartInteractive(ImporterProgram& program, const IconManager& icons,
                                           CommonUIOptions options = {});

int RunInteractiveImporter(const QString& commandLine);

// Whether a window can be shown: a Qt platform is named (QT_QPA_PLATFORM) or a desktop session
// is there (DISPLAY or WAYLAND_DISPLAY). Needs no QApplication.
bool DisplayAvailable();

}  // namespace qor
