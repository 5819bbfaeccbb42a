/*
 * Drives the collector's minute timer. Every timer event enters MyMinuteTimer_Timer, which marks
 * the scheduler busy, runs Tick and catches what escapes it. The flags busy_, stopRequested_ and
 * finished_ work together to end it: requestStop either finishes at once or leaves that to the
 * tick in progress. Finish acts once, and Report sends every line to the tray's activity callback
 * or to the log.
 */
#include "collector/service/collector_scheduler.h"

#include <QFileInfo>
#include <exception>

#include "collector/service/collector_run_source.h"
#include "collector/service/collector_schedule.h"
#include "common/collector_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/service/qor_timer.h"

namespace qor {
namespace {

// Clears the busy flag however the tick ends.
class BusyGuard {
 public:
  // busy_ is set here and cleared in the destructor, so a timer event delivered while a run lets
  // events through finds busy_ set and returns, and an exception cannot leave it set.
  explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyGuard() { busy_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& busy_;
};

QString LogDate(const DateTime& date) { return date.toText(DateFormat::Log); }

}  // namespace

CollectorScheduler::CollectorScheduler(CollectorSchedulerMode mode, CollectorRunSource& source,
                                       QorConfiguration& config, QorLoggerTXT& logger, const Clock& clock,
                                       ActivityLine logActivity)
    : mode_(mode),
      source_(source),
      config_(config),
      logger_(logger),
      clock_(clock),
      logActivity_(std::move(logActivity)),
      timer_(std::make_unique<QorTimer>(&logger)) {
  timer_->setId(QString::fromLatin1(mode == CollectorSchedulerMode::Service ? kServiceTimerId : kTrayTimerId));
  timer_->setInterval(kTimerIntervalMs);
  // The lambda captures this. The timer is owned through timer_, so it lives no longer than the
  // scheduler.
  QObject::connect(timer_.get(), &QorTimer::Timer, timer_.get(), [this] { MyMinuteTimer_Timer(); });
}

CollectorScheduler::~CollectorScheduler() = default;

void CollectorScheduler::Load() {
  loaded_ = true;
  // This is the baseline for WatchConfiguration, so the first service tick reloads the tags only
  // when the file changed after Load.
  configurationTime_ = ConfigurationFileTime();
  if (mode_ == CollectorSchedulerMode::Service) source_.StartRunning();
}

void CollectorScheduler::RunNTService() {
  // Load runs only once, so StartRunning is not called again when Load already ran.
  if (!loaded_) Load();
  if (stopRequested_) return;
  MyMinuteTimer_Timer();
  // This is checked again because a stop requested during the first tick must keep the timer off.
  if (!stopRequested_) setTimerEnabled(true);
}

void CollectorScheduler::setTimerEnabled(bool enabled) {
  // After a stop nothing starts the timer again.
  timer_->setEnabled(enabled && !stopRequested_);
}

bool CollectorScheduler::timerEnabled() const { return timer_->enabled(); }

void CollectorScheduler::MyMinuteTimer_Timer() {
  // A reentrant tick or a tick after a stop returns before the guard, so it neither clears busy_
  // for the tick in progress nor calls Finish.
  if (busy_ || stopRequested_) return;
  {
    BusyGuard guard(busy_);
    try {
      Tick();
    } catch (const QorError& e) {
      Report(QStringLiteral("ERROR: MyMinuteTimer_Timer() ") + e.text(), 0);
    } catch (const std::exception& e) {
      Report(QStringLiteral("ERROR: MyMinuteTimer_Timer() ") + QString::fromLocal8Bit(e.what()), 0);
    }
  }
  // A stop asked for during the run ends the scheduler now that the run is over.
  if (stopRequested_) Finish();
}

bool CollectorScheduler::IsTimeToRun(const DateTime& now) {
  // A negative value means now is still before the wake time. With a wake time of 15:01:00, a tick
  // at 15:00:59 is skipped, and a tick at 15:01:00 gives 0 and runs.
  if (nextWake_ && nextWake_->secondsTo(now) < 0) {
    if (mode_ == CollectorSchedulerMode::Tray) {
      logger_.WriteLog(QStringLiteral("Timer Fired but ") + LogDate(now) + QStringLiteral(" is not >= to ") +
                           LogDate(*nextWake_),
                       9);
    }
    return false;
  }
  // The schedule is read from the configuration already in memory, before Tick calls ReadConfig,
  // so a schedule saved since the last run takes effect only from the wake time after this one.
  nextWake_ = CollectorSchedule::read(config_).nextWakeAfter(now);
  return true;
}

void CollectorScheduler::Tick() {
  if (!IsTimeToRun(clock_.now())) return;
  // Taken before the file is read: a save after this moment is seen by the next tick.
  const std::optional<QDateTime> fileTime = ConfigurationFileTime();
  // When ReadConfig fails there is no verbosity change, no watch and no run, but the sleep line
  // below is still reported.
  if (config_.ReadConfig()) {
    logger_.setVerbosity(EffectiveCollectorVerbosity(config_.item(QString::fromLatin1(CollectorKeys::kLogVerbosity))));
    logger_.AssertVerbosity();
    if (mode_ == CollectorSchedulerMode::Service) WatchConfiguration(fileTime);
    if (!stopRequested_) RunScheduled();
  }
  if (stopRequested_) return;
  // nextWake_ is set here, because IsTimeToRun returned true only after assigning it.
  Report(QStringLiteral("Going to Sleep mode. Will next wake up at : ") + LogDate(*nextWake_), 0);
}

void CollectorScheduler::RunScheduled() {
  CollectorRunObserver observer;
  observer.progress = progress_;
  // The callback reads stopRequested_ each time it is asked, so a requestStop that arrives during
  // ProcessData is seen at the reader's next check between tags.
  observer.cancelRequested = [this] { return stopRequested_; };
  lastRunResult_ = source_.ProcessData(observer);
  // When completed() is false, for example after a cancel, the output folders are not cleaned.
  if (lastRunResult_->completed()) source_.CleanXML_Dir();
}

void CollectorScheduler::WatchConfiguration(const std::optional<QDateTime>& fileTime) {
  // A missing or blank-path file never causes a reload. A file that appears after Load found none
  // counts as a change, since nullopt differs from a time.
  if (!fileTime || fileTime == configurationTime_) return;
  // The time seen is kept, so the tags are reloaded once per change and not at every later run
  // (each reload also opens a new datalog session).
  configurationTime_ = fileTime;
  logger_.WriteLog(QStringLiteral("The configuration file has changed; the source tags are loaded again."), 1);
  source_.SettingsChanged();
}

std::optional<QDateTime> CollectorScheduler::ConfigurationFileTime() const {
  const QString path = config_.path();
  // A path of only spaces is treated as no path.
  if (path.trimmed().isEmpty()) return std::nullopt;
  const QFileInfo file(path);
  if (!file.isFile()) return std::nullopt;
  return file.lastModified();
}

void CollectorScheduler::requestStop() {
  // Repeated calls do nothing, so the report and Finish happen at most once from here.
  if (stopRequested_) return;
  stopRequested_ = true;
  // The timer is disabled directly; setTimerEnabled would do the same now that stopRequested_ is
  // set.
  timer_->setEnabled(false);
  if (busy_) {
    Report(QStringLiteral("Stop requested: the run in progress stops at the next tag; the hour in progress is not "
                          "written and is collected at the next start."),
           0);
    return;  // the tick finishes the scheduler when it returns
  }
  Finish();
}

void CollectorScheduler::Unload() {
  timer_->setEnabled(false);
  source_.StopRunning();
}

void CollectorScheduler::Finish() {
  // Guards against a second Finish from both requestStop and the end of MyMinuteTimer_Timer.
  if (finished_) return;
  finished_ = true;
  Unload();
  Report(QStringLiteral("The collector scheduler has stopped."), 0);
  // Last, and from a copy: the callback may end the event loop.
  const std::function<void()> onFinished = onFinished_;
  if (onFinished) onFinished();
}

void CollectorScheduler::Report(const QString& line, int level) const {
  // The tray with an empty logActivity falls back to the log, and the service always writes to the
  // log.
  if (mode_ == CollectorSchedulerMode::Tray && logActivity_) {
    logActivity_(line, level);
  } else {
    logger_.WriteLog(line, level);
  }
}

}  // namespace qor
