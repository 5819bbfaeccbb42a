#include "importer/source/stats/common_type_array_stat.h"

#include <cmath>
#include <exception>

namespace qor {
namespace {

QString timeText(const std::optional<DateTime>& time) {
  return time ? time->toText(DateFormat::Log) : QString();
}

// The statistic as the result tables know it: upper case, TIME statistics cut to six letters.
QString tableName(const QString& statistic) {
  QString name = statistic.toUpper();
  if (name.startsWith(QLatin1String("TIME"))) name.truncate(6);
  return name;
}

}  // namespace

double TimeStatisticThreshold(const QString& statistic) {
  const qsizetype open = statistic.indexOf(QLatin1Char('('));
  if (open < 0) return 0;
  const qsizetype close = statistic.indexOf(QLatin1Char(')'), open + 1);
  if (close < 0) return 0;
  double x;
  return parseNumericText(QStringView(statistic).mid(open + 1, close - open - 1), &x) ? x : 0;
}

void CommonTypeArrayStat::setFilterTag(const SourceValue& value) {
  filterTag_ = value;
  filterTagApplies_ = !value.isBlank();
}

void CommonTypeArrayStat::setFilterOp(const QString& value) {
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
  filterOperand_ = value.toNumber();
}

void CommonTypeArrayStat::Init() {
  samples_.clear();
  samples_.emplace_back();
  totals_ = NumericTotals();
  text_ = TextTotals();
}

bool CommonTypeArrayStat::AddRecord(std::optional<DateTime> time, const SourceValue& value,
                                    const SourceValue& filterValue) {
  try {
    if (log_.at(8)) log_.write(QStringLiteral("Adding element to array"), 8);
    Sample& entry = samples_.back();
    entry.time = time;
    entry.value = value.isMissing() ? SourceValue::empty() : value;
    entry.filter = filterApplies() && !filterValue.isMissing() ? filterValue : SourceValue::empty();
    if (log_.at(8)) {
      log_.write(QStringLiteral("Elements added to array: %1, %2, %3")
                     .arg(timeText(entry.time), entry.value.toText(), entry.filter.toText()),
                 8);
    }
    samples_.emplace_back();
    if (log_.at(8)) log_.write(QStringLiteral("Data Array now has: %1 element(s)").arg(SampleCount()), 8);
    return true;
  } catch (const std::exception& e) {
    log_.write(QStringLiteral("Unexpected error occured in CommonTypeArrayStat.AddRecord() : 0 - %1")
                   .arg(QString::fromLocal8Bit(e.what())),
               8);
    return false;
  }
}

double CommonTypeArrayStat::previousFilterNumber(size_t index) const {
  // The first sample has no predecessor; a predecessor without a numeric filter value counts as 0.
  if (index == 0) return 0;
  return samples_[index - 1].filter.toNumber().value_or(0);
}

bool CommonTypeArrayStat::filterAccepts(double f, size_t index) const {
  if (!filterOperand_) return false;
  const double F = *filterOperand_;
  switch (filterOperator_) {
    case FilterOperator::Equal: return f == F;
    case FilterOperator::Less: return f < F;
    case FilterOperator::LessOrEqual: return f <= F;
    case FilterOperator::Greater: return f > F;
    case FilterOperator::GreaterOrEqual: return f >= F;
    case FilterOperator::NotEqual: return f != F;
    case FilterOperator::CyclesTo: return f == F && previousFilterNumber(index) != F;
    case FilterOperator::Unknown: return false;
  }
  return false;
}

bool CommonTypeArrayStat::passesRangeAndFilter(size_t index) const {
  const Sample& s = samples_[index];
  if (!lowRange_.isMissing() || !highRange_.isMissing()) {
    if (const std::optional<double> v = s.value.toNumber()) {
      const std::optional<double> low = lowRange_.toNumber();
      if (low && *low > *v) return false;
      const std::optional<double> high = highRange_.toNumber();
      if (high && *v > *high) return false;
    }
  }
  if (filterApplies()) {
    const std::optional<double> f = s.filter.toNumber();
    if (!f || !filterAccepts(*f, index)) return false;
  }
  return true;
}

void CommonTypeArrayStat::RunNumericPass() {
  totals_ = NumericTotals();
  const bool isTimeStatistic = sourceStatistic_.startsWith(QLatin1String("TIME"));
  const double x = isTimeStatistic ? TimeStatisticThreshold(sourceStatistic_) : 0;
  const std::optional<double> deadBand = deadBand_.toNumber();
  NumericTotals& t = totals_;
  for (size_t i = 0; i < samples_.size(); ++i) {
    const SourceValue& value = samples_[i].value;
    double v;
    if (value.isNumber()) {
      v = value.number();
    } else if (!value.isText() || !parseNumericText(value.text(), &v)) {
      continue;
    }
    if (!passesRangeAndFilter(i)) continue;
    if (log_.at(8)) log_.write(QStringLiteral("Current value from array: ") + formatNumber(v), 8);
    ++t.count;
    if (t.count == 1) {
      t.minimum = t.maximum = t.first = t.last = v;
      t.inventory = t.above = t.below = t.equal = 0;
    } else {
      if (v < t.minimum) t.minimum = v;
      if (v > t.maximum) t.maximum = v;
    }
    t.sum += v;
    if (v < t.last && (!deadBand || t.last - v > *deadBand)) t.inventory += v;
    if (v == x) {
      t.equal += 1;
    } else if (v > x) {
      t.above += 1;
    } else if (v < x) {
      t.below += 1;
    }
    t.last = v;
    if (log_.at(9)) WriteRunningTotals(9);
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
  const double k = std::nearbyint(std::log10(totals_.first) + 0.5);  // ties go to the even neighbour
  return std::pow(10.0, k) - totals_.first + totals_.last;
}

SourceValue CommonTypeArrayStat::NumericResult() {
  if (log_.at(8)) {
    log_.write(QStringLiteral("Getting value for stat: %1 for %2 number of samples.")
                   .arg(sourceStatistic_)
                   .arg(totals_.count),
               8);
  }
  const QString name = tableName(sourceStatistic_);
  if (totals_.count < 1) return SourceValue();
  const NumericTotals& t = totals_;
  SourceValue result;
  if (name == QLatin1String("AVERAGE")) result = t.sum / t.count;
  else if (name == QLatin1String("TOTAL")) result = t.sum;
  else if (name == QLatin1String("MINIMUM")) result = t.minimum;
  else if (name == QLatin1String("MAXIMUM")) result = t.maximum;
  else if (name == QLatin1String("FIRST")) result = t.first;
  else if (name == QLatin1String("LAST")) result = t.last;
  else if (name == QLatin1String("DIFF")) result = SourceValue::fromOptional(Diff());
  else if (name == QLatin1String("RANGE")) result = std::fabs(t.maximum - t.minimum);
  else if (name == QLatin1String("COUNT")) result = static_cast<double>(t.count);
  else if (name == QLatin1String("TIMEGT")) result = t.above;
  else if (name == QLatin1String("TIMELT")) result = t.below;
  else if (name == QLatin1String("TIMEEQ")) result = t.equal;
  else if (name == QLatin1String("INVENTORY")) result = t.inventory;
  else {
    log_.write(QStringLiteral("Statistic not supported: ") + name, 1);
    result = SourceValue::empty();
  }
  if (log_.at(8)) log_.write(QStringLiteral("Value to return is: ") + result.toText(), 8);
  return result;
}

SourceValue CommonTypeArrayStat::ReturnStatNumericValue() {
  log_.write(QStringLiteral("Begin parsing cached array"), 7);
  RunNumericPass();
  if (log_.at(7)) WriteDump(7);
  const SourceValue result = NumericResult();
  if (log_.at(7)) log_.write(QStringLiteral("Value to return: ") + result.toText(), 7);
  return result;
}

void CommonTypeArrayStat::RunTextPass() {
  text_ = TextTotals();
  TextTotals& t = text_;
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Sample& s = samples_[i];
    if (s.value.isBlank() || !passesRangeAndFilter(i)) continue;
    const QString v = s.value.toText();
    if (log_.at(8)) {
      log_.write(QStringLiteral("Current value from array: %1, date: %2").arg(v, timeText(s.time)), 8);
    }
    ++t.count;
    if (t.count == 1) {
      t.firstText = t.lastText = v;
      t.maximumValue = t.minimumValue = s.value;
      t.maximumTime = t.minimumTime = timeText(s.time);
      continue;
    }
    t.lastText = v;
    const std::optional<double> number = s.value.toNumber();
    if (!number) continue;
    // A text first value holds its place: only numbers compete for the extremes.
    const std::optional<double> maximum = t.maximumValue.toNumber();
    if (maximum && *number > *maximum) {
      t.maximumValue = s.value;
      t.maximumTime = timeText(s.time);
    }
    const std::optional<double> minimum = t.minimumValue.toNumber();
    if (minimum && *number < *minimum) {
      t.minimumValue = s.value;
      t.minimumTime = timeText(s.time);
    }
  }
}

SourceValue CommonTypeArrayStat::TextResult() {
  if (log_.at(8)) {
    log_.write(QStringLiteral("Getting value for stat: %1 for %2 number of samples.")
                   .arg(sourceStatistic_)
                   .arg(totals_.count),
               8);
  }
  if (text_.count < 1) return SourceValue();
  const QString name = sourceStatistic_.toUpper();
  SourceValue result;
  if (name == QLatin1String("FIRST")) result = SourceValue(text_.firstText);
  else if (name == QLatin1String("LAST")) result = SourceValue(text_.lastText);
  else if (name == QLatin1String("COUNT")) result = static_cast<double>(text_.count);
  else if (name == QLatin1String("MAXTIME")) result = SourceValue(text_.maximumTime);
  else if (name == QLatin1String("MINTIME")) result = SourceValue(text_.minimumTime);
  else log_.write(QStringLiteral("Unsupported Text Statistic ") + name, 0);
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
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Sample& s = samples_[i];
    QString line = QString::number(i + 1) + tab + QStringLiteral(" Date/time: ") + tab + timeText(s.time) + tab +
                   QStringLiteral(", Source Value: ") + tab + s.value.toText();
    if (filterApplies()) line += tab + QStringLiteral(", Filter Value: ") + tab + s.filter.toText();
    log_.write(line, level);
  }
}

}  // namespace qor
