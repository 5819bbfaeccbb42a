#pragma once
// Leaving one run mode for another: the collector starts its own program file again with one
// argument and, once that process has started, this one ends (the caller quits its event loop
// when an action answers True).
//   RestartInNTControlMode (tray window, "Switch to Service Mode"): "Shutting down Collector Tray
//     App", the source reader stopped, "Restarting in NT Control Mode", the program started with
//     "NTCONTROL".
//   RestartAsTrayApplication (view window, "Switch to Tray Mode"): "Shutting down Collector NT
//     Service", the service asked to stop, "Restarting as a tray applicaiton", the program started
//     with "TRAYAPP". Two collectors must not collect at once (both would write the same hours and
//     the same last run date), so the tray application is started only once the service has
//     stopped: the status is read until it is no longer running or stopping, at most
//     kStopWaitMs; a service still running then is reported and nothing is started.
// A program that cannot be started is reported through the message box handler and this process
// goes on. Activity lines at level 1.
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/log/activity_line.h"

namespace qor {

class CollectorRunSource;
class QormsgBoxHandler;
class QorntSvcWatcher;

// Starts a program detached from this one; False with the reason when it could not.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments, QString* error)>;
// The launcher of the real program (QProcess::startDetached, the environment passed on).
ProgramLauncher DetachedProgramLauncher();

struct CollectorModeSwitch {
  static constexpr int kStopWaitMs = 30000;
  static constexpr int kStopPollMs = 250;

  ActivityLine logActivity;
  QormsgBoxHandler& msgBox;
  QString executable;  // the program file to start (the running collector's)
  ProgramLauncher launch;
  // Lets time pass while the service stops (events let through meanwhile); milliseconds.
  std::function<void(int milliseconds)> wait;

  bool RestartInNTControlMode(CollectorRunSource& source) const;
  bool RestartAsTrayApplication(QorntSvcWatcher& watcher) const;

 private:
  bool Start(const QString& argument) const;
  void Line(const QString& text) const;
};

}  // namespace qor
