/*
 * Works out, without the importer, the rows an import should store for a seed variable. SlotStarts
 * cuts the range into windows of the variable's interval length. Reduce reads the written signals
 * in each UTC window and applies the range, filter, statistic, scale factor and rounding.
 * ExpectedRows stamps each non-empty result with the slot start shifted into collector-local time.
 * SlotCount counts the same windows, so a test can predict one query per slot, empty slots
 * included.
 */
#include "tests/e2e_import/e2e_expect.h"

#include <cmath>
#include <vector>

#include "tests/e2e_import/e2e_signals.h"

namespace qor::e2e {

namespace {

// Accepts only a valid, non-null variant that converts to a double, so "abc" gives nullopt and
// "3.5" gives 3.5. It reads optional settings and also tells numeric samples from text.
std::optional<double> Num(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return (v.isValid() && !v.isNull() && ok) ? std::optional<double>(d) : std::nullopt;
}

// The tag named by a source tag "LINE1.X".
QString TagOf(const QString& sourceTag) { return sourceTag.section(QLatin1Char('.'), 1); }

// Floors within the day, counting from midnight. For example, 04:37 with 15 minutes is 16620 s;
// 16620 % 900 = 420, which leaves 16200 s, or 04:30.
DateTime FloorTo(const DateTime& d, int minutes) {
  const int64_t secondsOfDay = d.secondOfDay();
  return d.date().addSeconds(secondsOfDay - secondsOfDay % (int64_t{minutes} * 60));
}

// std::round takes halves away from zero: 1.25 at one place becomes 12.5, then 13, then 1.3, and
// -1.25 becomes -1.3.
double RoundHalfAway(double v, int places) {
  const double p = std::pow(10.0, places);
  return std::round(v * p) / p;
}

// The statistic over the accepted samples of one window; nullopt when nothing is accepted.
std::optional<ExpectedRow> Reduce(const SeedVariable& v, const DateTime& start, const DateTime& end) {
  const std::vector<Sample> samples = SamplesIn(TagOf(v.scadatag), start, end);
  const QString filterTag = v.filtertag.toString();
  const std::vector<Sample> filters =
      filterTag.isEmpty() ? std::vector<Sample>() : SamplesIn(TagOf(filterTag), start, end);
  // Each limit is optional; a missing or non-numeric setting switches that check off.
  const std::optional<double> low = Num(v.lowrange), high = Num(v.highrange), deadband = Num(v.deadband);
  const QString stat = v.statistic.toUpper();
  ExpectedRow row;
  row.datestamp = start;

  if (IsText(v.vartype)) {
    // Every sample with a value counts; numeric text is read as its number. The first sample
    // sets both extremes, and only a number replaces a number.
    QStringList accepted;
    std::optional<double> maxValue, minValue;
    QString maxTime, minTime;
    for (const Sample& s : samples) {
      const QString written = s.value.toString().trimmed();
      if (written.isEmpty()) continue;
      const std::optional<double> number = Num(s.value);
      accepted << (number ? QString::number(*number, 'g', 17) : written);
      const QString time = s.time.toText(DateFormat::Log);
      if (accepted.size() == 1) {
        maxValue = minValue = number;
        maxTime = minTime = time;
        continue;
      }
      if (number && maxValue && *number > *maxValue) {
        maxValue = number;
        maxTime = time;
      }
      if (number && minValue && *number < *minValue) {
        minValue = number;
        minTime = time;
      }
    }
    // An unknown statistic still returns a row, with empty text; every text row stores 1.0 as its
    // value.
    if (accepted.isEmpty()) return std::nullopt;
    if (stat == QStringLiteral("FIRST")) row.text = accepted.first();
    if (stat == QStringLiteral("LAST")) row.text = accepted.last();
    if (stat == QStringLiteral("COUNT")) row.text = QString::number(accepted.size());
    if (stat == QStringLiteral("MAXTIME")) row.text = maxTime;
    if (stat == QStringLiteral("MINTIME")) row.text = minTime;
    row.value = 1.0;
    return row;
  }

  std::vector<double> accepted;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!Num(samples[i].value)) continue;  // texts and empty values: the numeric statistics skip them
    const double x = samples[i].value.toDouble();
    // Both bounds are inclusive: with a low range of 0 and a high range of 100, the values 0 and
    // 100 are kept and 100.5 is dropped.
    if (low && *low > x) continue;
    if (high && x > *high) continue;
    // A sample is kept only when the filter sample at the same index equals filterval exactly.
    if (!filterTag.isEmpty() && !(filters[i].value.toDouble() == v.filterval.toDouble())) continue;
    accepted.push_back(x);
  }
  if (accepted.empty()) return std::nullopt;
  // Extremes start at the first accepted value, so all-negative windows still give the right
  // minimum and maximum.
  double sum = 0, mn = accepted[0], mx = accepted[0], inventory = 0, last = accepted[0];
  int above = 0;
  // For "TIMEGT(5)" the text between the parentheses gives a threshold of 5. Other statistics
  // leave it at 0, and their count of values above it goes unused.
  const double threshold = stat.startsWith(QStringLiteral("TIMEGT"))
                               ? stat.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toDouble()
                               : 0.0;
  for (size_t i = 0; i < accepted.size(); ++i) {
    const double x = accepted[i];
    sum += x;
    mn = std::min(mn, x);
    mx = std::max(mx, x);
    // A drop from the previous value adds the new value when no deadband is set, or when the drop
    // exceeds the deadband. With a deadband of 5, going from 10 to 4 drops by 6 and adds 4, while
    // going from 10 to 6 adds nothing.
    if (i > 0 && x < last && (!deadband || last - x > *deadband)) inventory += x;
    // Counts accepted samples strictly above the threshold, not elapsed time.
    if (x > threshold) ++above;
    last = x;
  }
  double result = 0;
  if (stat == QStringLiteral("AVERAGE")) result = sum / static_cast<double>(accepted.size());
  else if (stat == QStringLiteral("TOTAL")) result = sum;
  else if (stat == QStringLiteral("MINIMUM")) result = mn;
  else if (stat == QStringLiteral("MAXIMUM")) result = mx;
  else if (stat == QStringLiteral("FIRST")) result = accepted.front();
  else if (stat == QStringLiteral("LAST")) result = accepted.back();
  else if (stat == QStringLiteral("DIFF")) result = accepted.back() - accepted.front();
  else if (stat == QStringLiteral("RANGE")) result = std::abs(mx - mn);
  else if (stat == QStringLiteral("COUNT")) result = static_cast<double>(accepted.size());
  else if (stat == QStringLiteral("INVENTORY")) result = inventory;
  else if (stat.startsWith(QStringLiteral("TIMEGT"))) result = above;
  else return std::nullopt;
  // A missing or zero scale factor counts as 1.
  result *= Num(v.scalefactor).value_or(1.0) == 0.0 ? 1.0 : Num(v.scalefactor).value_or(1.0);
  // Missing decimal places mean 5; the value 9999 skips rounding altogether.
  const int places = Num(v.decplaces) ? static_cast<int>(*Num(v.decplaces)) : 5;
  if (places != 9999) result = RoundHalfAway(result, places);
  row.value = result;
  return row;
}

}  // namespace

// contains() tests whether t is a substring of each list, so a one-letter code found in a list,
// such as "H", takes that list's length (60). Lists are checked in order, and anything not found
// is daily.
int IntervalMinutes(const QString& t) {
  if (QStringLiteral("4GE").contains(t)) return 240;
  if (QStringLiteral("HNB").contains(t)) return 60;
  if (QStringLiteral("3WQ").contains(t)) return 30;
  if (QStringLiteral("FVX").contains(t)) return 15;
  if (QStringLiteral("5YR").contains(t)) return 5;
  if (QStringLiteral("1SA").contains(t)) return 1;
  return 1440;
}

// The same substring test, against the text type codes.
bool IsText(const QString& t) { return QStringLiteral("TEBQXRA").contains(t); }

namespace {

// The windows [start, start + L) of the slots the import walks, in order.
std::vector<DateTime> SlotStarts(const SeedVariable& v, const DateTime& rangeStart, const DateTime& rangeEnd,
                                 const SlotPlan& plan) {
  const int length = IntervalMinutes(v.vartype);
  // Only indirect plans shift by the collector's offset; the minutes are rounded to whole seconds.
  const int64_t offsetSeconds = plan.indirect ? std::llround(plan.collectorOffsetMinutes * 60) : 0;
  // Daily slots begin at the collector's local midnight (indirect) or at midnight (direct).
  const auto align = [&](const DateTime& d) {
    // Shifts into collector-local time, takes that date, then shifts back. With an offset of -240,
    // 02:00 UTC becomes 22:00 of the previous day locally. That date's midnight, shifted back, is
    // 04:00 UTC of that previous day.
    if (length == 1440) return d.addSeconds(offsetSeconds).date().addSeconds(-offsetSeconds);
    return FloorTo(d, length);
  };
  const DateTime first = align(rangeStart);
  // Both ends are aligned the same way, so the difference is a whole number of slots.
  const int64_t slotCount = first.secondsTo(align(rangeEnd)) / 60 / length;
  std::vector<DateTime> starts;
  for (int64_t i = 0; i < slotCount; ++i) {
    const DateTime start = first.addMinutes(i * length);
    // A slot is kept only if it ends by rangeEnd.
    if (start.addMinutes(length) > rangeEnd) break;
    starts.push_back(start);
  }
  return starts;
}

}  // namespace

// Counts windows whether or not Reduce would find data in them.
int64_t SlotCount(const SeedVariable& v, const DateTime& rangeStart, const DateTime& rangeEnd, const SlotPlan& plan) {
  return static_cast<int64_t>(SlotStarts(v, rangeStart, rangeEnd, plan).size());
}

QList<ExpectedRow> ExpectedRows(const SeedVariable& v, const DateTime& rangeStart, const DateTime& rangeEnd,
                                const SlotPlan& plan) {
  const int length = IntervalMinutes(v.vartype);
  const int64_t offsetSeconds = plan.indirect ? std::llround(plan.collectorOffsetMinutes * 60) : 0;
  QList<ExpectedRow> rows;
  for (const DateTime& start : SlotStarts(v, rangeStart, rangeEnd, plan)) {
    // Samples are read over the UTC window; only the stored stamp is shifted.
    std::optional<ExpectedRow> row = Reduce(v, start, start.addMinutes(length));
    if (!row) continue;
    const DateTime stamp = start.addSeconds(offsetSeconds);
    // Daily rows keep only the date of the shifted start.
    row->datestamp = length == 1440 ? stamp.date() : stamp;
    rows << *row;
  }
  return rows;
}

}  // namespace qor::e2e
