#pragma once
// TimeUtils: the importer's clock functions. The local UTC offset in force now (the operating
// system's zone, TZ honoured), conversions that apply that one offset to any date (deliberately
// not the offset in force at the converted date), and the measured offset between the host
// database server's clock and ours. "Now" comes from the Clock; one instance per program.
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"

namespace qor {

class QorLoggerTXT;

class TimeUtils {
 public:
  explicit TimeUtils(const Clock& clock, QorLoggerTXT* logger = nullptr);

  // Local time minus UTC in seconds, as in force now (daylight saving included).
  int64_t LocalUtcOffsetSeconds() const;
  // date minus the current offset; without a date, the current local time converted.
  DateTime ToUTC(std::optional<DateTime> date = std::nullopt) const;
  DateTime ToLocal(const DateTime& date) const;  // date plus the current offset
  DateTime ServerNow() const;                    // local now plus the server offset

  // Measures the server offset: getServerTime is called once to warm the connection, then
  // t0 and t1 are read, it is called again and t2 read. A null server time or an exception
  // answers false and leaves both figures as they were; otherwise round trip = t1..t2 and
  // server offset = t0..server time, in whole seconds.
  bool SyncServerTime(const std::function<std::optional<DateTime>()>& getServerTime);

  int64_t serverOffsetSeconds() const { return serverOffset_; }  // server minus local; 0 until measured
  int64_t roundTripSeconds() const { return roundTrip_; }

 private:
  const Clock& clock_;
  QorLoggerTXT* logger_;
  int64_t serverOffset_ = 0;
  int64_t roundTrip_ = 0;
};

}  // namespace qor
