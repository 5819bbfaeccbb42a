#include "collector/source/hour_windows.h"

#include <algorithm>
#include <set>

namespace qor {
namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
// Far enough back to see every repeated local hour that reaches into the hour asked for.
constexpr int64_t kLookBackMinutes = 180;

}  // namespace

bool HourWindows::empty() const {
  return std::all_of(minutes.begin(), minutes.end(), [](const MinuteWindow& w) { return w.empty(); });
}

DateTime HourWindows::sourceStart() const {
  for (const MinuteWindow& w : minutes) {
    if (!w.empty()) return w.sourceStart;
  }
  return DateTime();
}

DateTime HourWindows::sourceEnd() const {
  for (auto w = minutes.rbegin(); w != minutes.rend(); ++w) {
    if (!w->empty()) return w->sourceEnd;
  }
  return DateTime();
}

DateTime truncateToHour(const DateTime& value) {
  const int64_t s = value.secondsSinceZero();
  const int64_t r = ((s % kHour) + kHour) % kHour;
  return DateTime::fromSeconds(s - r);
}

HourWindows hourWindows(const DateTime& utcHour, bool datalogKeepsLocalTime) {
  HourWindows hour;
  hour.utcHour = utcHour;
  hour.minutes.reserve(60);
  if (!datalogKeepsLocalTime) {
    for (int i = 0; i < 60; ++i) {
      const DateTime start = utcHour.addMinutes(i);
      hour.minutes.push_back({start, start, start.addMinutes(1)});
    }
    return hour;
  }
  // A minute's window: from its local start, but never before the end of what earlier minutes
  // read (the repeated hour), to its local end or the next minute's local start, whichever is
  // later (the skipped hour).
  DateTime covered;
  DateTime local = utcHour.addMinutes(-kLookBackMinutes).utcToLocal();
  for (int64_t i = -kLookBackMinutes; i < 60; ++i) {
    const DateTime utc = utcHour.addMinutes(i);
    const DateTime nextLocal = utc.addMinutes(1).utcToLocal();
    const DateTime start = std::max(local, covered);
    const DateTime end = std::max({local.addSeconds(kMinute), nextLocal, start});
    covered = end;
    if (i >= 0) hour.minutes.push_back({utc, start, end});
    local = nextLocal;
  }
  return hour;
}

DateTime earliestUtcOf(const DateTime& local) {
  // Every offset in force within a day of the instant: each candidate is local minus one of them.
  std::set<int64_t> offsets;
  for (int64_t m = -15 * 60; m <= 15 * 60; m += 15) {
    const DateTime u = local.addMinutes(m);
    offsets.insert(u.secondsTo(u.utcToLocal()));
  }
  std::vector<DateTime> candidates;
  for (int64_t offset : offsets) candidates.push_back(local.addSeconds(-offset));
  std::sort(candidates.begin(), candidates.end());
  for (const DateTime& u : candidates) {
    if (u.utcToLocal() == local) return u;
  }
  // A local time that never happens: the first instant whose local time is later, found between
  // the candidate below the gap and the one above it.
  DateTime low, high;
  bool haveLow = false, haveHigh = false;
  for (const DateTime& u : candidates) {
    if (u.utcToLocal() < local) {
      low = u;
      haveLow = true;
    } else if (!haveHigh) {
      high = u;
      haveHigh = true;
    }
  }
  if (!haveLow || !haveHigh || high <= low) return local.localToUtc();
  while (low.secondsTo(high) > 1) {
    const DateTime mid = low.addSeconds(low.secondsTo(high) / 2);
    (mid.utcToLocal() < local ? low : high) = mid;
  }
  return high;
}

}  // namespace qor
