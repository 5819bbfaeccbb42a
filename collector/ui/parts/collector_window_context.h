#pragma once
// What the collector's windows are opened with: the program object (configuration, proxy, log,
// message boxes, activity log, source reader, help), the run source the scheduler and the
// historical import drive (the source reader; a fake in tests), the service manager the service
// windows ask (systemd behind a responsive wrapper; a fake in tests), and how the windows reach
// the desktop: starting the program again in another mode, opening web addresses, whether the
// desktop has a notification area, and how time passes while a service stops.
#include <QString>
#include <QUrl>
#include <functional>

#include "collector/windows/collector_mode_switch.h"

namespace qor {

class CollectorProgram;
class CollectorRunSource;
class ServiceControl;

struct CollectorWindowContext {
  CollectorProgram& program;
  CollectorRunSource& source;
  ServiceControl& services;
  QString commandLine;  // the whole command line the program was started with
  QString executable;   // the running program file (restarts, the autostart entry)
  ProgramLauncher launch;
  std::function<bool(const QUrl&)> openUrl;
  bool trayAvailable = false;
  std::function<void(int milliseconds)> wait;
};

}  // namespace qor
