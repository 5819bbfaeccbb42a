/*
 * Collects timestamped samples, each with an optional filter value, and reduces them to one
 * statistic named by a text such as AVERAGE or TIMEGT(5). Setters parse the statistic, filter
 * operator and filter value once and cache what they derive. Init empties the samples; AddRecord
 * or AddNumericRecord append samples; and ReturnStatNumericValue or ReturnStatTextValue runs one
 * pass that applies range limits and the filter, then picks the result from the running totals.
 * Texts live in texts_, and samples refer to them by index. After Init the sample list ends in an
 * empty placeholder that the next store fills.
 */
#include "importer/source/stats/common_type_array_stat.h"

#include <cmath>
#include <exception>

namespace qor {
namespace {

QString timeText(const std::optional<DateTime>& time) {
  return time ? time->toText(DateFormat::Log) : QString();
}

}  // namespace

double TimeStatisticThreshold(const QString& statistic) {
  // Reads the number between the first "(" and the next ")": TIMEGT(12.5) gives 12.5, while a
  // missing bracket or a text that parseNumericText refuses gives 0.
  const qsizetype open = statistic.indexOf(QLatin1Char('('));
  if (open < 0) return 0;
  const qsizetype close = statistic.indexOf(QLatin1Char(')'), open + 1);
  if (close < 0) return 0;
  double x;
  return parseNumericText(QStringView(statistic).mid(open + 1, close - open - 1), &x) ? x : 0;
}

void CommonTypeArrayStat::setSourceStatistic(const QString& value) {
  // The comparison is against the upper-cased stored text, so only an upper-case repeat skips the
  // re-parse.
  if (value == sourceStatistic_ && !value.isNull()) return;  // the driver sets it again for every slot
  sourceStatistic_ = value.toUpper();
  tableName_ = sourceStatistic_;
  const bool time = tableName_.startsWith(QLatin1String("TIME"));
  // A TIME statistic keeps six letters as its table name, so TIMEGT(10) is looked up as TIMEGT
  // with a threshold of 10, and a name like TIMEXX maps to Other.
  if (time) tableName_.truncate(6);
  threshold_ = time ? TimeStatisticThreshold(sourceStatistic_) : 0;
  static const std::pair<const char*, Statistic> kTable[] = {
      {"AVERAGE", Statistic::Average}, {"TOTAL", Statistic::Total},         {"MINIMUM", Statistic::Minimum},
      {"MAXIMUM", Statistic::Maximum}, {"FIRST", Statistic::First},         {"LAST", Statistic::Last},
      {"DIFF", Statistic::Diff},       {"RANGE", Statistic::Range},         {"COUNT", Statistic::Count},
      {"TIMEGT", Statistic::TimeGt},   {"TIMELT", Statistic::TimeLt},       {"TIMEEQ", Statistic::TimeEq},
      {"INVENTORY", Statistic::Inventory}, {"MAXTIME", Statistic::MaxTime}, {"MINTIME", Statistic::MinTime}};
  // A name not in the table stays Other, which both NumericResult and TextResult log as
  // unsupported.
  statistic_ = Statistic::Other;
  for (const auto& [name, statistic] : kTable) {
    if (tableName_ == QLatin1String(name)) statistic_ = statistic;
  }
}

void CommonTypeArrayStat::setFilterTag(const SourceValue& value) {
  filterTag_ = value;
  // A blank tag turns the flag off.
  filterTagApplies_ = !value.isBlank();
}

void CommonTypeArrayStat::setFilterOp(const QString& value) {
  // The raw text is kept for the log; the parsed operator ignores surrounding spaces and case, so
  // " cyclesto " becomes CyclesTo.
  if (value == filterOp_ && !value.isNull()) return;
  filterOp_ = value;
  const QString op = value.trimmed().toUpper();
  if (op == QLatin1String("=")) filterOperator_ = FilterOperator::Equal;
  else if (op == QLatin1String("<")) filterOperator_ = FilterOperator::Less;
  else if (op == QLatin1String("<=")) filterOperator_ = FilterOperator::LessOrEqual;
  else if (op == QLatin1String(">")) filterOperator_ = FilterOperator::Greater;
  else if (op == QLatin1String(">=")) filterOperator_ = FilterOperator::GreaterOrEqual;
  else if (op == QLatin1String("<>")) filterOperator_ = FilterOperator::NotEqual;
  else if (op == QLatin1String("CYCLESTO")) filterOperator_ = FilterOperator::CyclesTo;
  else filterOperator_ = FilterOperator::Unknown;
}

void CommonTypeArrayStat::setFilterValue(const SourceValue& value) {
  filterValue_ = value;
  // The operand is parsed once here; if it is no number, filterAccepts refuses every sample.
  filterOperand_ = value.toNumber();
}

void CommonTypeArrayStat::Init() {
  samples_.clear();
  // This placeholder is the slot StoreSample writes next.
  samples_.emplace_back();
  texts_.clear();
  totals_ = NumericTotals();
  text_ = TextTotals();
}

CommonTypeArrayStat::Stored CommonTypeArrayStat::Store(const SourceValue& value) {
  Stored s;
  switch (value.kind()) {
    case SourceValue::Kind::Number:
      s.kind = SourceValue::Kind::Number;
      s.number = value.number();
      break;
    case SourceValue::Kind::Text:
      s.kind = SourceValue::Kind::Text;
      // The sample keeps only the text's index in texts_; TextOf and IsBlank look the text up
      // there.
      s.text = static_cast<int32_t>(texts_.size());
      texts_.push_back(value.text());
      break;
    default:
      break;  // a missing value is stored as empty
  }
  return s;
}

bool CommonTypeArrayStat::TextNumber(const Stored& v, double* out) const { return parseNumericText(texts_[v.text], out); }

bool CommonTypeArrayStat::IsBlank(const Stored& v) const {
  // Only an empty text is blank; a text of spaces is not.
  return v.kind == SourceValue::Kind::Empty || v.kind == SourceValue::Kind::Missing ||
         (v.kind == SourceValue::Kind::Text && texts_[v.text].isEmpty());
}

QString CommonTypeArrayStat::TextOf(const Stored& v) const {
  if (v.kind == SourceValue::Kind::Number) return formatNumber(v.number);
  return v.kind == SourceValue::Kind::Text ? texts_[v.text] : QString();
}

QString CommonTypeArrayStat::TimeTextOf(const Sample& s) const {
  // A sample without a time gives an empty text.
  return timeText(s.hasTime ? std::optional<DateTime>(DateTime::fromSeconds(s.time)) : std::nullopt);
}

void CommonTypeArrayStat::StoreSample(int64_t time, bool hasTime, const Stored& value, const Stored& filter) {
  // The level-8 check is made once, so the log texts, which format the sample, are built only
  // while tracing.
  const bool trace = log_.at(8);
  if (trace) log_.write(QStringLiteral("Adding element to array"), 8);
  // The sample is written into the trailing placeholder, then a new placeholder is appended behind
  // it.
  Sample& entry = samples_.back();
  entry = Sample{time, hasTime, value, filter};
  if (trace) {
    log_.write(QStringLiteral("Elements added to array: %1, %2, %3")
                   .arg(TimeTextOf(entry), TextOf(entry.value), TextOf(entry.filter)),
               8);
  }
  samples_.emplace_back();
  if (trace) log_.write(QStringLiteral("Data Array now has: %1 element(s)").arg(SampleCount()), 8);
}

bool CommonTypeArrayStat::AddRecord(std::optional<DateTime> time, const SourceValue& value,
                                    const SourceValue& filterValue) {
  // A missing time is stored as 0 with hasTime false, so it is logged as an empty text rather than
  // as time zero.
  return AddStored(time ? time->secondsSinceZero() : 0, time.has_value(), [&](Stored* v, Stored* f) {
    *v = Store(value);
    // A filter value is stored only while filtering applies, so texts_ gains no entries for an
    // unused filter.
    if (filterApplies()) *f = Store(filterValue);
  });
}

bool CommonTypeArrayStat::AddNumericRecord(DateTime time, double value, double filterValue) {
  return AddStored(time.secondsSinceZero(), true, [&](Stored* v, Stored* f) {
    // NaN marks a missing number: the slot then keeps its default Stored.
    if (!std::isnan(value)) *v = Stored{SourceValue::Kind::Number, value, -1};
    if (filterApplies() && !std::isnan(filterValue)) *f = Stored{SourceValue::Kind::Number, filterValue, -1};
  });
}

template <typename Fill>
bool CommonTypeArrayStat::AddStored(int64_t time, bool hasTime, Fill&& fill) {
  // A std::exception thrown while storing is logged and turned into a false result instead of
  // leaving the call.
  try {
    Stored v, f;
    fill(&v, &f);
    StoreSample(time, hasTime, v, f);
    return true;
  } catch (const std::exception& e) {
    log_.write(QStringLiteral("Unexpected error occured in CommonTypeArrayStat.AddRecord() : 7 - %1")
                   .arg(QString::fromLocal8Bit(e.what())),
               8);
    return false;
  }
}

double CommonTypeArrayStat::previousFilterNumber(size_t index) const {
  // The first sample has no predecessor; a predecessor without a numeric filter value counts as 0.
  double f = 0;
  if (index == 0 || !NumberOf(samples_[index - 1].filter, &f)) return 0;
  return f;
}

bool CommonTypeArrayStat::filterAccepts(double f, size_t index) const {
  // With no numeric operand, every sample is refused, whatever the operator.
  if (!filterOperand_) return false;
  const double F = *filterOperand_;
  switch (filterOperator_) {
    case FilterOperator::Equal: return f == F;
    case FilterOperator::Less: return f < F;
    case FilterOperator::LessOrEqual: return f <= F;
    case FilterOperator::Greater: return f > F;
    case FilterOperator::GreaterOrEqual: return f >= F;
    case FilterOperator::NotEqual: return f != F;
    // CyclesTo accepts only the sample where the filter value arrives at F. With F=1 and filter
    // values 0,1,1,0,1 it accepts the second and fifth samples. On the first sample the
    // predecessor counts as 0, so with F=0 the first sample never passes.
    case FilterOperator::CyclesTo: return f == F && previousFilterNumber(index) != F;
    case FilterOperator::Unknown: return false;
  }
  return false;
}

bool CommonTypeArrayStat::passesFilter(size_t index) const {
  if (!filterApplies()) return true;
  double f;
  // While filtering applies, a sample without a numeric filter value fails.
  return NumberOf(samples_[index].filter, &f) && filterAccepts(f, index);
}

// Range limits only judge numeric values: a value that is no number passes them.
static bool insideRange(const std::optional<double>& low, const std::optional<double>& high, double v) {
  // With low 5 and high 10, the values 4 and 11 fail while 5 and 10 pass; an absent limit checks
  // nothing.
  return !(low && *low > v) && !(high && v > *high);
}

void CommonTypeArrayStat::RunNumericPass() {
  totals_ = NumericTotals();
  // Limits that are no numbers come back empty and so impose nothing.
  const std::optional<double> low = lowRange_.toNumber(), high = highRange_.toNumber();
  const std::optional<double> deadBand = deadBand_.toNumber();
  const double x = threshold_;
  const bool trace = log_.at(8), totals = log_.at(9);
  const bool filter = filterApplies();
  NumericTotals& t = totals_;
  for (size_t i = 0; i < samples_.size(); ++i) {
    double v;
    // Samples without a numeric value, outside the limits, or refused by the filter take no part
    // in any total.
    if (!NumberOf(samples_[i].value, &v) || !insideRange(low, high, v) || (filter && !passesFilter(i))) continue;
    if (trace) log_.write(QStringLiteral("Current value from array: ") + formatNumber(v), 8);
    ++t.count;
    // The first counted value seeds minimum, maximum, first and last, and inventory and the three
    // TIME counters restart at 0.
    if (t.count == 1) {
      t.minimum = t.maximum = t.first = t.last = v;
      t.inventory = t.above = t.below = t.equal = 0;
    } else {
      if (v < t.minimum) t.minimum = v;
      if (v > t.maximum) t.maximum = v;
    }
    t.sum += v;
    // Inventory adds each value that falls below the one before by more than the dead band. Values
    // 10, 4, 6 with a dead band of 3 add 4, because the drop of 6 exceeds 3, and add nothing for
    // 6. The first value never adds, since last equals it.
    if (v < t.last && (!deadBand || t.last - v > *deadBand)) t.inventory += v;
    // Each counted value is tallied against threshold_, which is 0 unless a TIME statistic gave a
    // bracketed number.
    if (v == x) {
      t.equal += 1;
    } else if (v > x) {
      t.above += 1;
    } else if (v < x) {
      t.below += 1;
    }
    // last is updated only after the inventory test, which needs the previous value.
    t.last = v;
    if (totals) WriteRunningTotals(9);
  }
}

std::optional<double> CommonTypeArrayStat::Diff() const {
  const double d = totals_.last - totals_.first;
  if (d >= 0) return d;
  // A counter rolled over: it counts up to the next power of ten above the first value.
  if (!(totals_.first > 0)) {
    log_.write(QStringLiteral("DIFF cannot correct a counter rollover from a first value of %1; no value for %2")
                   .arg(formatNumber(totals_.first), sourceTag_),
               0);
    return std::nullopt;
  }
  // With first 950 and last 20, d is -930; log10(950)+0.5 is about 3.48, which rounds to 3, so the
  // result is 1000-950+20 = 70.
  const double k = std::nearbyint(std::log10(totals_.first) + 0.5);  // ties go to the even neighbour
  return std::pow(10.0, k) - totals_.first + totals_.last;
}

void CommonTypeArrayStat::WriteGettingValue() const {
  if (!log_.at(8)) return;
  log_.write(QStringLiteral("Getting value for stat: %1 for %2 number of samples.").arg(sourceStatistic_).arg(totals_.count),
             8);
}

SourceValue CommonTypeArrayStat::NumericResult() {
  WriteGettingValue();
  // With no counted samples, the default value returns before the statistic is looked at, so an
  // unsupported statistic goes unlogged then.
  if (totals_.count < 1) return SourceValue();
  const NumericTotals& t = totals_;
  SourceValue result;
  switch (statistic_) {
    case Statistic::Average: result = t.sum / t.count; break;
    case Statistic::Total: result = t.sum; break;
    case Statistic::Minimum: result = t.minimum; break;
    case Statistic::Maximum: result = t.maximum; break;
    case Statistic::First: result = t.first; break;
    case Statistic::Last: result = t.last; break;
    case Statistic::Diff: result = SourceValue::fromOptional(Diff()); break;
    case Statistic::Range: result = std::fabs(t.maximum - t.minimum); break;
    case Statistic::Count: result = static_cast<double>(t.count); break;
    // The TIME statistics give counts of samples, not durations.
    case Statistic::TimeGt: result = t.above; break;
    case Statistic::TimeLt: result = t.below; break;
    case Statistic::TimeEq: result = t.equal; break;
    case Statistic::Inventory: result = t.inventory; break;
    default:
      log_.write(QStringLiteral("Statistic not supported: ") + tableName_, 1);
      result = SourceValue::empty();
  }
  if (log_.at(8)) log_.write(QStringLiteral("Value to return is: ") + result.toText(), 8);
  return result;
}

SourceValue CommonTypeArrayStat::ReturnStatNumericValue() {
  log_.write(QStringLiteral("Begin parsing cached array"), 7);
  // The pass is rerun on every call, so the result reflects the current samples, limits and
  // filter.
  RunNumericPass();
  if (log_.at(7)) WriteDump(7);
  const SourceValue result = NumericResult();
  if (log_.at(7)) log_.write(QStringLiteral("Value to return: ") + result.toText(), 7);
  return result;
}

void CommonTypeArrayStat::RunTextPass() {
  text_ = TextTotals();
  const std::optional<double> low = lowRange_.toNumber(), high = highRange_.toNumber();
  TextTotals& t = text_;
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Sample& s = samples_[i];
    if (IsBlank(s.value)) continue;
    double number = 0;
    const bool numeric = NumberOf(s.value, &number);
    // Unlike the numeric pass, only numeric values are range-checked; text values go straight to
    // the filter.
    if ((numeric && !insideRange(low, high, number)) || !passesFilter(i)) continue;
    const QString v = TextOf(s.value);
    if (log_.at(8)) log_.write(QStringLiteral("Current value from array: %1, date: %2").arg(v, TimeTextOf(s)), 8);
    ++t.count;
    // The first value seeds first, last and both extremes, with their times, even when it is text.
    if (t.count == 1) {
      t.firstText = t.lastText = v;
      t.maximumValue = t.minimumValue = s.value;
      t.maximumTime = t.minimumTime = TimeTextOf(s);
      continue;
    }
    t.lastText = v;
    // After the first value, a text value only moves lastText.
    if (!numeric) continue;
    // A text first value holds its place: only numbers compete for the extremes.
    double maximum, minimum;
    // For values 5, 9, 3 the maximum moves to 9 and the minimum to 3, each with its own sample
    // time.
    if (NumberOf(t.maximumValue, &maximum) && number > maximum) {
      t.maximumValue = s.value;
      t.maximumTime = TimeTextOf(s);
    }
    if (NumberOf(t.minimumValue, &minimum) && number < minimum) {
      t.minimumValue = s.value;
      t.minimumTime = TimeTextOf(s);
    }
  }
}

SourceValue CommonTypeArrayStat::TextResult() {
  WriteGettingValue();
  if (text_.count < 1) return SourceValue();
  SourceValue result;
  switch (statistic_) {
    case Statistic::First: result = SourceValue(text_.firstText); break;
    case Statistic::Last: result = SourceValue(text_.lastText); break;
    case Statistic::Count: result = static_cast<double>(text_.count); break;
    case Statistic::MaxTime: result = SourceValue(text_.maximumTime); break;
    case Statistic::MinTime: result = SourceValue(text_.minimumTime); break;
    // Any other statistic is logged and leaves result as the default SourceValue.
    default: log_.write(QStringLiteral("Unsupported Text Statistic ") + sourceStatistic_, 0);
  }
  if (log_.at(8)) log_.write(QStringLiteral("WhatTextValue to return is: ") + result.toText(), 8);
  return result;
}

SourceValue CommonTypeArrayStat::ReturnStatTextValue() {
  totals_ = NumericTotals();  // a text computation reports no numeric samples
  log_.write(QStringLiteral("Begin parsing cached array"), 7);
  RunTextPass();
  const SourceValue result = TextResult();
  if (log_.at(7)) log_.write(QStringLiteral("Value to return: ") + result.toText(), 7);
  return result;
}

void CommonTypeArrayStat::WriteRunningTotals(int level) const {
  const NumericTotals& t = totals_;
  log_.write(QStringLiteral("Last known running totals:"), level);
  log_.write(QStringLiteral("1. -- Sum: %1, Number of Samples: %2").arg(formatNumber(t.sum)).arg(t.count), level);
  log_.write(QStringLiteral("2. -- First: %1, Last: %2").arg(formatNumber(t.first), formatNumber(t.last)), level);
  log_.write(QStringLiteral("3. -- Max: %1, Min: %2").arg(formatNumber(t.maximum), formatNumber(t.minimum)), level);
}

void CommonTypeArrayStat::WriteDump(int level) const {
  log_.write(QStringLiteral("1. Zintra Parameters submitted:"), level);
  log_.write(QStringLiteral("2. -- Start Date: %1, End Date: %2")
                 .arg(startDate_.toText(DateFormat::Log), endDate_.toText(DateFormat::Log)),
             level);
  log_.write(QStringLiteral("3. -- Source tag: %1, Source statistic: %2").arg(sourceTag_, sourceStatistic_), level);
  log_.write(QStringLiteral("4. -- Filter Data tag: %1, Filter Operator: %2, Filter value: %3")
                 .arg(filterTag_.toText(), filterOp_, filterValue_.toText()),
             level);
  log_.write(QStringLiteral("5. -- Filter High Range: %1, Low Range: %2, Deadband: %3")
                 .arg(highRange_.toText(), lowRange_.toText(), deadBand_.toText()),
             level);
  WriteRunningTotals(level);
  log_.write(QStringLiteral("Array:"), level);
  if (SampleCount() < 1) {
    log_.write(QStringLiteral("1. No values loaded into array"), level);
    return;
  }
  const QString tab = QStringLiteral("\t");
  // Lines are numbered from 1, and the loop covers every element of samples_, the trailing
  // placeholder included.
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Sample& s = samples_[i];
    QString line = QString::number(i + 1) + tab + QStringLiteral(" Date/time: ") + tab + TimeTextOf(s) + tab +
                   QStringLiteral(", Source Value: ") + tab + TextOf(s.value);
    if (filterApplies()) line += tab + QStringLiteral(", Filter Value: ") + tab + TextOf(s.filter);
    log_.write(line, level);
  }
}

}  // namespace qor
