#pragma once
// The hours the collector writes and the datalog windows behind them.
//
// A data file holds one UTC hour (its name is that hour), cut into sixty one-minute windows;
// every value of a minute is written with the minute's UTC start. When the datalog keeps UTC the
// window of a minute is that minute. When it keeps local wall time (naive, without its offset)
// the window is the minute's local time, and the daylight-saving changes decide the rest:
//   - spring: the local hour that never happens lies between two minutes; it is read with the
//     minute before it (2:00-3:00 local in America/Chicago goes to the 07:59 UTC minute), so no
//     row of the datalog falls between two windows;
//   - autumn: the local hour that happens twice cannot be told apart in the datalog; its rows are
//     read once, with the first UTC hour it maps to, and the windows of the repeated hour are
//     empty, so no row is written twice and no hour's file carries another hour's minutes.
// Windows are thus contiguous, never overlap and cover the datalog's time without a gap, also
// across hours and runs (each hour's windows depend only on the hour, not on where a run began).
#include <vector>

#include "foundation/core/date_time.h"

namespace qor {

struct MinuteWindow {
  DateTime utcStart;     // the time stamp the minute's values are written with
  DateTime sourceStart;  // the datalog's time: rows with sourceStart <= DateAndTime < sourceEnd
  DateTime sourceEnd;
  bool empty() const { return sourceEnd <= sourceStart; }
};

struct HourWindows {
  DateTime utcHour;
  std::vector<MinuteWindow> minutes;  // sixty, in time order

  // The datalog's time the hour reads, the union of its windows; empty() when it reads nothing.
  bool empty() const;
  DateTime sourceStart() const;
  DateTime sourceEnd() const;
};

HourWindows hourWindows(const DateTime& utcHour, bool datalogKeepsLocalTime);

DateTime truncateToHour(const DateTime& value);

// The first UTC instant whose local wall time is `local`: for a local time that happens twice
// (autumn) the earlier one, so work is repeated rather than skipped; for one that never happens
// (spring) the end of the gap.
DateTime earliestUtcOf(const DateTime& local);

}  // namespace qor
