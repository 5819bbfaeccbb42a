#pragma once
// CollectorTrayRunState: the tray window's run states without widgets. The state is stored
// first, then:
//   RUNNING: OkToRun, and when it passes StartRunning; when both pass the scheduler's timer is
//            enabled, the "run" button reads "PAUSE", the status "RUNNING", the activity line
//            "RUNNING"; when either fails the window goes PAUSED instead.
//   PAUSED:  StopRunning; timer disabled; "START", "PAUSED", activity line "PAUSED".
//   MANUAL:  StopRunning; timer disabled; "START", "MANUAL MODE", activity line "MANUAL RUN".
// The "run" button leaves PAUSED or MANUAL for RUNNING and RUNNING for PAUSED; a historical
// import enters MANUAL and stays there until "run" is pressed. Pausing does not interrupt a tick
// in progress. The timer runs only in RUNNING. The view shows runCaption(), statusText() and
// icon() after each change (onChanged).
#include <QString>
#include <functional>

#include "foundation/host/common_collector_utilities.h"

namespace qor {

class CollectorRunSource;
class CollectorScheduler;

enum class CollectorRunState { Running = 1, Paused = 2, Manual = 3 };

class CollectorTrayRunState {
 public:
  CollectorTrayRunState(CollectorRunSource& source, CollectorScheduler& scheduler, ActivityLine logActivity);

  // The tray window's load: the window starts RUNNING, or PAUSED when the checks fail.
  void Load() { SetRunState(CollectorRunState::Running); }
  void SetRunState(CollectorRunState target);
  // The toolbar button "run".
  void RunButton_Click();

  CollectorRunState runState() const { return state_; }
  // The "run" button's caption, the status bar's first panel, the tray icon's picture (by state).
  QString runCaption() const;
  QString statusText() const;
  CollectorRunState icon() const { return state_; }
  // Whether the window is shown after its load: hidden while RUNNING (the icon only) unless the
  // command line (upper-cased) is "TRAYAPP" or "VISIBLE"; shown when starting failed.
  bool showWindowAfterLoad(const QString& commandLine) const;

  void setChangedCallback(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  void Apply(CollectorRunState state, const char* activityLine);

  CollectorRunSource& source_;
  CollectorScheduler& scheduler_;
  ActivityLine logActivity_;
  std::function<void()> onChanged_;
  CollectorRunState state_ = CollectorRunState::Paused;
};

}  // namespace qor
