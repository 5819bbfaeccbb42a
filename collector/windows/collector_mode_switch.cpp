/*
 * Builds the launcher that starts a program detached from this one, and the two mode switches,
 * each of which stops the collector that is running and starts this program file again with
 * NTCONTROL or TRAYAPP. Both switches log their steps through Line and end in Start, which reports
 * a failed launch in a message box and answers false.
 */
#include "collector/windows/collector_mode_switch.h"

#include <QProcess>

#include "collector/service/collector_run_source.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "foundation/service/qornt_svc_cm.h"
#include "foundation/service/qornt_svc_watcher.h"

namespace qor {

ProgramLauncher DetachedProgramLauncher() {
  // startDetached runs a separate process, so the local QProcess going out of scope does not end
  // it; the reason is written only when the caller passed an error pointer.
  return [](const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return true;
    if (error) *error = process.errorString();
    return false;
  };
}

void CollectorModeSwitch::Line(const QString& text) const {
  // Without a logActivity function the steps pass silently.
  if (logActivity) logActivity(text, 1);
}

bool CollectorModeSwitch::Start(const QString& argument) const {
  QString error;
  // A missing launch function counts as a failure, reported with an empty reason.
  if (launch && launch(executable, {argument}, &error)) return true;
  msgBox.QorMsgBox(QStringLiteral("Unable to start ") + executable + u' ' + argument + QStringLiteral(": ") + error,
                   MsgBox::kExclamation);
  return false;
}

bool CollectorModeSwitch::RestartInNTControlMode(CollectorRunSource& source) const {
  Line(QStringLiteral("Shutting down Collector Tray App"));
  // The reader is stopped before the new process is started, so the two never collect at once.
  source.StopRunning();
  Line(QStringLiteral("Restarting in NT Control Mode"));
  return Start(QStringLiteral("NTCONTROL"));
}

bool CollectorModeSwitch::RestartAsTrayApplication(QorntSvcWatcher& watcher) const {
  Line(QStringLiteral("Shutting down Collector NT Service"));
  watcher.StopNTservice();
  // Every pending state and Paused count as still collecting.
  const auto stillCollecting = [&watcher] {
    const QString status = watcher.statusCaption();
    return status == QorntSvcCM::kRunning || status == QorntSvcCM::kStopPending ||
           status == QorntSvcCM::kStartPending || status == QorntSvcCM::kContinuePending ||
           status == QorntSvcCM::kPausePending || status == QorntSvcCM::kPaused;
  };
  // With 30000 ms and 250 ms steps this reads the status up to 120 times; without a wait function
  // those 120 reads follow each other with no pause.
  for (int waited = 0; stillCollecting() && waited < kStopWaitMs; waited += kStopPollMs) {
    if (wait) wait(kStopPollMs);
    watcher.RefreshStatus();
  }
  // Checked again because the loop also ends when the time runs out.
  if (stillCollecting()) {
    msgBox.QorMsgBox(QStringLiteral("The collector service '") + watcher.NTserviceNAME() +
                         QStringLiteral("' has not stopped (") + watcher.statusCaption() +
                         QStringLiteral("). The tray application is not started while the service collects; stop "
                                        "the service in NT Control and try again."),
                     MsgBox::kExclamation);
    return false;
  }
  Line(QStringLiteral("Restarting as a tray applicaiton"));
  return Start(QStringLiteral("TRAYAPP"));
}

}  // namespace qor
