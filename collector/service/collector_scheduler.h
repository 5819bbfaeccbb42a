#pragma once
// CollectorScheduler: the collector's one-minute scheduler without a window, as the service
// window (CommonCollectorNTSERVICE, mode Service) and the tray window (mode Tray) run it. Each
// tick of its QorTimer (60000 ms, id "NTService_CollectorScheduler" or
// "TrayMode_CollectorScheduler") calls MyMinuteTimer_Timer:
//   1. a tick that arrives while one is being handled (events are let through between tags) or
//      after a stop request returns at once;
//   2. IsTimeToRun: not yet at the next wake time: the tray writes "Timer Fired but <now> is not
//      >= to <next wake>" at level 9, the service nothing; otherwise the next wake time is moved
//      on (CollectorSchedule) before anything else, so a failing run does not repeat every minute;
//   3. the configuration file is read again; when that fails there is no run this time;
//   4. COLLECTOR_OPTIONS\LOG_VERBOSITY goes to the logger;
//   5. service only, the configuration watch: when the file's last-modified time differs from
//      the one last seen, the source reader reloads its tags and settings (SettingsChanged)
//      before the run, so a changed tag list or datalog applies to this run;
//   6. the scheduled run (ProcessData), and after a completed run the output folders'
//      housekeeping (CleanXML_Dir);
//   7. "Going to Sleep mode. Will next wake up at : mm/dd/yyyy HH:nn:ss" at level 0 (tray: as an
//      activity line; service: to the log).
// The next wake time is unset at the start, so the first tick runs at once. Errors that escape a
// tick are logged ("ERROR: MyMinuteTimer_Timer() ...") and never leave the scheduler busy.
//
// Stopping: requestStop() (SIGTERM in service mode, leaving the program) disables the timer and
// asks a run in progress to stop at the next tag: the hour in progress is not written and the
// last run date stays at it, so the next start collects it. Once no tick is in progress the
// source reader is stopped and the finished callback is called, once. Single-threaded: all calls
// come from the thread that made the scheduler; "now" comes only from the clock.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "collector/source/collector_run.h"
#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "foundation/host/common_collector_utilities.h"

namespace qor {

class CollectorRunSource;
class QorConfiguration;
class QorLoggerTXT;
class QorTimer;

enum class CollectorSchedulerMode { Service, Tray };

class CollectorScheduler {
 public:
  static constexpr int32_t kTimerIntervalMs = 60000;
  static constexpr const char* kServiceTimerId = "NTService_CollectorScheduler";
  static constexpr const char* kTrayTimerId = "TrayMode_CollectorScheduler";

  // logActivity: the tray's activity lines (to its list and the log); may be empty, then the
  // lines go to the log.
  CollectorScheduler(CollectorSchedulerMode mode, CollectorRunSource& source, QorConfiguration& config,
                     QorLoggerTXT& logger, const Clock& clock, ActivityLine logActivity = {});
  ~CollectorScheduler();
  CollectorScheduler(const CollectorScheduler&) = delete;
  CollectorScheduler& operator=(const CollectorScheduler&) = delete;

  // The service window's load: the configuration file's last-modified time, and StartRunning of
  // the source reader, whose answer is not used (the service runs even when its checks fail;
  // they are logged).
  void Load();
  // Service mode: one tick at once, then the timer (loads first when needed).
  void RunNTService();
  // One tick of the timer.
  void MyMinuteTimer_Timer();
  // Whether a tick at now is due; when it is, the next wake time is moved on.
  bool IsTimeToRun(const DateTime& now);

  // The timer runs only while enabled (tray run states, the service window's "Stop" button).
  void setTimerEnabled(bool enabled);
  bool timerEnabled() const;
  const QorTimer& timer() const { return *timer_; }
  QorTimer& timer() { return *timer_; }

  // Asks the scheduler to end: see above. Safe to call at any time, also from inside a run.
  void requestStop();
  bool stopRequested() const { return stopRequested_; }
  bool finished() const { return finished_; }
  // Called once when the scheduler has stopped (typically: quit the event loop). The scheduler
  // must outlive the call; destroy it after the loop, not inside the callback.
  void setFinishedCallback(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }
  // Where a run stands (a window's progress bar); optional.
  void setRunProgress(std::function<void(const CollectorRunProgress&)> progress) { progress_ = std::move(progress); }

  // Unloading the window: the timer stops and the source reader is stopped.
  void Unload();

  CollectorSchedulerMode mode() const { return mode_; }
  bool busy() const { return busy_; }
  std::optional<DateTime> nextWake() const { return nextWake_; }
  // The last-modified time the configuration watch compares with; unset when the path is blank
  // or the file did not exist.
  std::optional<QDateTime> configurationTime() const { return configurationTime_; }
  // The result of the last scheduled run this scheduler started.
  const std::optional<CollectorRunResult>& lastRunResult() const { return lastRunResult_; }

 private:
  void Tick();
  void RunScheduled();
  void WatchConfiguration(const std::optional<QDateTime>& fileTime);
  std::optional<QDateTime> ConfigurationFileTime() const;
  void Finish();
  void Report(const QString& line, int level) const;

  CollectorSchedulerMode mode_;
  CollectorRunSource& source_;
  QorConfiguration& config_;
  QorLoggerTXT& logger_;
  const Clock& clock_;
  ActivityLine logActivity_;
  std::unique_ptr<QorTimer> timer_;
  std::function<void()> onFinished_;
  std::function<void(const CollectorRunProgress&)> progress_;
  std::optional<DateTime> nextWake_;
  std::optional<QDateTime> configurationTime_;
  std::optional<CollectorRunResult> lastRunResult_;
  bool loaded_ = false;
  bool busy_ = false;
  bool stopRequested_ = false;
  bool finished_ = false;
};

}  // namespace qor
