#pragma once
// CommonNTSERVICE: the automated-import scheduler of service mode. A one-minute timer calls
// MyMinuteTimer_Timer; when the next wake-up time has come, the tick computes the following one,
// re-reads the configuration file and, when that succeeds, applies the log verbosity and runs the
// import (a callback: a full import in real mode), then logs "Going to Sleep mode. Will next wake
// up at : <date>". A failed re-read skips the import; the wake-up time has already advanced.
// Wake-up rules (ComputeNextWakeUp; values from the configuration in memory, "YES" compared
// exactly; unusable numbers fall back to the key's default):
//   hourly:  today + this hour + HOURLY_MINUTE, plus one hour unless first;
//   every N minutes: now, plus MINUTELY_MINUTE unless first;
//   daily (otherwise): today + DAILY_HOUR:DAILY_MINUTE, plus one day unless first.
// Load computes the first wake-up (first = true), so a service started after today's time, this
// hour's minute, or in every-N-minutes mode imports at its first tick. A tick that arrives while
// another is still being handled (window events are processed inside an import) returns at once.
// Stop disables the timer; no further imports until the program restarts. "Now" comes from the
// clock; the timer runs on the thread's event loop.
#include <QTimer>
#include <functional>
#include <memory>

#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

class CommonNTSERVICE {
 public:
  static constexpr int kTimerIntervalMs = 60000;
  static constexpr const char* kTimerId = "NTService_Scheduler";

  CommonNTSERVICE(const Clock& clock, QorConfiguration& config, QorLoggerTXT& log, std::function<void()> runImport);
  ~CommonNTSERVICE();
  CommonNTSERVICE(const CommonNTSERVICE&) = delete;
  CommonNTSERVICE& operator=(const CommonNTSERVICE&) = delete;

  // Loading the window: the first wake-up time.
  void Load();
  // Starts scheduling: one tick at once, then the minute timer (loads first when needed).
  void RunNTService();
  // The timer's tick.
  void MyMinuteTimer_Timer();
  // The "Stop" button.
  void Stop();

  DateTime ComputeNextWakeUp(bool first) const;
  DateTime nextWakeUp() const { return next_; }
  bool busy() const { return busy_; }
  bool timerEnabled() const { return timer_ && timer_->isActive(); }

 private:
  const Clock& clock_;
  QorConfiguration& config_;
  QorLoggerTXT& log_;
  std::function<void()> runImport_;
  DateTime next_;
  bool loaded_ = false;
  bool busy_ = false;
  bool stopped_ = false;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace qor
