/*
 * Shifts dates between local time and UTC by the local offset in force now, and keeps a measured
 * server offset and round trip that ServerNow and the getters read back.
 */
#include "foundation/time/time_utils.h"

#include <QDateTime>
#include <exception>

#include "foundation/core/qor_error.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {

TimeUtils::TimeUtils(const Clock& clock, QorLoggerTXT* logger) : clock_(clock), logger_(logger) {}

int64_t TimeUtils::LocalUtcOffsetSeconds() const {
  return clock_.now().toQDateTime(Qt::LocalTime).offsetFromUtc();
}

DateTime TimeUtils::ToUTC(std::optional<DateTime> date) const {
  // Example: with an offset of 7200, a local 14:00:00 becomes 12:00:00; without a date, the
  // clock's now is shifted.
  return date.value_or(clock_.now()).addSeconds(-LocalUtcOffsetSeconds());
}

DateTime TimeUtils::ToLocal(const DateTime& date) const { return date.addSeconds(LocalUtcOffsetSeconds()); }

DateTime TimeUtils::ServerNow() const { return clock_.now().addSeconds(serverOffset_); }

bool TimeUtils::SyncServerTime(const std::function<std::optional<DateTime>()>& getServerTime) {
  QString failure;
  try {
    getServerTime();  // the first call only warms the connection
    const DateTime t0 = clock_.now();
    const DateTime t1 = clock_.now();
    const std::optional<DateTime> serverTime = getServerTime();
    const DateTime t2 = clock_.now();
    if (!serverTime) return false;
    roundTrip_ = t1.secondsTo(t2);
    // The offset runs from t0, read before the second call, to the server's answer; e.g. t0
    // 10:00:00 and server 10:00:03 give 3.
    serverOffset_ = t0.secondsTo(*serverTime);
    return true;
  } catch (const QorError& e) {
    failure = e.text();
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // Every failure is logged at level 0 and swallowed, and both figures stay as they were; without
  // a logger it is silent.
  if (logger_) logger_->WriteLog(QStringLiteral("ERROR: SyncServerTime() ") + failure, 0);
  return false;
}

}  // namespace qor
