#pragma once
// The collector's run modes and how the start-up picks one from the command line.
//   "NTSERVICE" (the whole line, any case)  service mode, no window
//   "TRAYAPP"                               tray application, window shown even while running
//   "NTCONTROL"                             service view/control window
//   "VISIBLE"                               like no argument, a tray window that runs is shown
//   none / anything else                    view/control window when START_AS_SERVICE is exactly
//                                           "YES" or the service is running; tray otherwise
// serviceRunning is asked only in the last case, and always there (its status line is logged).
#include <QString>
#include <functional>

namespace qor {

enum class CollectorRunMode { Service, Tray, View };

// Whether the upper-cased command line is exactly word.
bool CommandLineIs(const QString& commandLine, const char* word);

CollectorRunMode DecideCollectorRunMode(const QString& commandLine, const QString& startAsService,
                                        const std::function<bool()>& serviceRunning);

QString CollectorRunModeName(CollectorRunMode mode);

}  // namespace qor
