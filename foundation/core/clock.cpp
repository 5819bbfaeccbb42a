#include "foundation/core/clock.h"

#include <QDateTime>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace qor {

namespace {

// The local time of the last UTC second asked for, and the zone setting it was worked out under.
struct LocalSecond {
  int64_t utcSecond = 0;
  bool valid = false;
  bool tzSet = false;
  std::string tz;
  DateTime local;
};

}  // namespace

// QDateTime::currentDateTime() re-reads the time zone (a status call on /etc/localtime) every time,
// and an import asks for the time several times per slot (log lines, audit stamps). The local
// time of one UTC second is fixed while the zone setting (TZ) stays, so it is worked out once per
// second and zone.
DateTime SystemClock::now() const {
  thread_local LocalSecond last;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  const char* tz = std::getenv("TZ");
  const bool sameZone = last.tzSet == (tz != nullptr) && (!tz || last.tz == tz);
  if (last.valid && sameZone && last.utcSecond == int64_t(t.tv_sec)) return last.local;
  last.utcSecond = int64_t(t.tv_sec);
  last.tzSet = tz != nullptr;
  last.tz = tz ? tz : "";
  last.local = DateTime::fromQDateTime(QDateTime::fromSecsSinceEpoch(last.utcSecond, Qt::LocalTime));
  last.valid = true;
  return last.local;
}

}  // namespace qor
