/*
 * Keeps the tray window's run state and carries out each change on the source reader and the
 * scheduler's timer. SetRunState stores the target, acts on the source and the timer, and then
 * calls Apply. Apply stores the final state, writes the activity line and tells the view through
 * onChanged.
 */
#include "collector/service/collector_tray_run_state.h"

#include "collector/service/collector_run_source.h"
#include "collector/service/collector_scheduler.h"

namespace qor {

CollectorTrayRunState::CollectorTrayRunState(CollectorRunSource& source, CollectorScheduler& scheduler,
                                             ActivityLine logActivity)
    : source_(source), scheduler_(scheduler), logActivity_(std::move(logActivity)) {}

void CollectorTrayRunState::SetRunState(CollectorRunState target) {
  // The target is stored before the checks, so a failed Running attempt briefly holds Running
  // until the Paused branch overwrites it.
  state_ = target;
  switch (target) {
    case CollectorRunState::Running:
      // Because of short-circuit evaluation, StartRunning is not tried when OkToRun fails.
      if (source_.OkToRun() && source_.StartRunning()) {
        scheduler_.setTimerEnabled(true);
        Apply(CollectorRunState::Running, "RUNNING");
      } else {
        // The Paused branch also calls StopRunning and disables the timer, so a failed start ends
        // in the same state as a pause.
        SetRunState(CollectorRunState::Paused);
      }
      return;
    case CollectorRunState::Paused:
      source_.StopRunning();
      scheduler_.setTimerEnabled(false);
      Apply(CollectorRunState::Paused, "PAUSED");
      return;
    case CollectorRunState::Manual:
      source_.StopRunning();
      scheduler_.setTimerEnabled(false);
      Apply(CollectorRunState::Manual, "MANUAL RUN");
      return;
  }
}

void CollectorTrayRunState::RunButton_Click() {
  // Manual, like Paused, goes to Running, since only Running maps to Paused.
  SetRunState(state_ == CollectorRunState::Running ? CollectorRunState::Paused : CollectorRunState::Running);
}

QString CollectorTrayRunState::runCaption() const {
  return state_ == CollectorRunState::Running ? QStringLiteral("PAUSE") : QStringLiteral("START");
}

QString CollectorTrayRunState::statusText() const {
  switch (state_) {
    case CollectorRunState::Running: return QStringLiteral("RUNNING");
    case CollectorRunState::Paused: return QStringLiteral("PAUSED");
    case CollectorRunState::Manual: return QStringLiteral("MANUAL MODE");
  }
  return QString();
}

bool CollectorTrayRunState::showWindowAfterLoad(const QString& commandLine) const {
  // Paused or Manual always shows the window, whatever the command line says.
  if (state_ != CollectorRunState::Running) return true;
  const QString upper = commandLine.toUpper();
  // The whole line is compared: "trayapp" matches, but " TRAYAPP" with a leading space or "TRAYAPP
  // X" does not.
  return upper == QLatin1String("TRAYAPP") || upper == QLatin1String("VISIBLE");
}

void CollectorTrayRunState::Apply(CollectorRunState state, const char* activityLine) {
  state_ = state;
  if (logActivity_) logActivity_(QString::fromLatin1(activityLine), 0);
  if (onChanged_) onChanged_();
}

}  // namespace qor
