/*
 * Runs the service-mode import on a one-minute QTimer. RunNTService loads the first wake-up time
 * when needed, runs one tick at once and then starts the timer. Each tick is guarded by the busy
 * flag. When the wake-up time has come, the tick moves it on before re-reading the configuration,
 * resetting the log verbosity and calling the import callback.
 */
#include "importer/core/import_scheduler.h"

#include "common/config_flags.h"
#include "common/importer_config_keys.h"
#include "importer/core/program/importer_startup.h"
#include "importer/core/schedule_rules.h"

namespace qor {
namespace {

// Clears the busy flag however the tick ends.
class BusyGuard {
 public:
  // The flag is set here and cleared in the destructor, so every early return from
  // MyMinuteTimer_Timer also releases it.
  explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyGuard() { busy_ = false; }

 private:
  bool& busy_;
};

}  // namespace

CommonNTSERVICE::CommonNTSERVICE(const Clock& clock, QorConfiguration& config, QorLoggerTXT& log,
                                 std::function<void()> runImport)
    : clock_(clock), config_(config), log_(log), runImport_(std::move(runImport)) {}

CommonNTSERVICE::~CommonNTSERVICE() = default;

DateTime CommonNTSERVICE::ComputeNextWakeUp(bool first) const {
  using namespace ImporterKeys;
  auto value = [this](ScheduleField field) {
    return ScheduleValueOrDefault(field, config_.item(QString::fromLatin1(RuleOf(field).key)));
  };
  const DateTime now = clock_.now();
  const DateTime today = now.date();
  if (IsExactlyYes(config_.item(QString::fromLatin1(kScheduleHourly)))) {
    // Example: at 14:37 with HourlyMinute 15, next is 14:15 today. The first call returns it,
    // already past, so the first tick imports; later calls return 15:15.
    const DateTime next = today.addMinutes(now.hour() * 60 + value(ScheduleField::HourlyMinute));
    return first ? next : next.addHours(1);
  }
  if (IsExactlyYes(config_.item(QString::fromLatin1(kScheduleMinutely)))) {
    // Later ticks add N minutes to the tick's own time, not to the previous wake-up time.
    return first ? now : now.addMinutes(value(ScheduleField::MinutelyMinute));
  }
  const DateTime next =
      today.addMinutes(value(ScheduleField::DailyHour) * 60 + value(ScheduleField::DailyMinute));
  // Example: DailyHour 2 and DailyMinute 30 give 02:30 today on the first call, and 02:30 the next
  // day afterwards.
  return first ? next : next.addDays(1);
}

void CommonNTSERVICE::Load() {
  next_ = ComputeNextWakeUp(true);
  loaded_ = true;
}

void CommonNTSERVICE::RunNTService() {
  if (!loaded_) Load();
  stopped_ = false;
  // The timer and its single timeout connection are created once, so calling RunNTService again
  // after Stop does not connect the tick twice.
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setObjectName(QString::fromLatin1(kTimerId));
    timer_->setInterval(kTimerIntervalMs);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { MyMinuteTimer_Timer(); });
  }
  // Ticking before the timer starts lets a wake-up that is already due import without waiting a
  // minute; if that tick led to Stop, the timer is not started.
  MyMinuteTimer_Timer();
  if (!stopped_) timer_->start();
}

void CommonNTSERVICE::Stop() {
  stopped_ = true;
  if (timer_) timer_->stop();
}

void CommonNTSERVICE::MyMinuteTimer_Timer() {
  if (busy_ || stopped_) return;
  BusyGuard guard(busy_);
  if (clock_.now() < next_) return;
  // The wake-up time moves on before the configuration is read, so a failed read skips this slot
  // instead of retrying on every minute's tick.
  next_ = ComputeNextWakeUp(false);
  if (!config_.ReadConfig()) return;
  // Clamped like at start-up: a negative verbosity would silence even the level-0 lines.
  log_.setVerbosity(
      ImporterStartup::EffectiveVerbosity(config_.item(QString::fromLatin1(ImporterKeys::kLogVerbosity))));
  log_.AssertVerbosity();
  if (runImport_) runImport_();
  log_.WriteLog(QStringLiteral("Going to Sleep mode. Will next wake up at : ") + next_.toText(DateFormat::Log), 0);
}

}  // namespace qor
