#pragma once
// CommonTypeArrayStat: reduces the samples of one time slot to the one number or text the
// importer writes for that slot. Calling order: Init, the settings, AddRecord for every sample
// in time order, then ReturnStatNumericValue or ReturnStatTextValue.
//
// A sample counts when it passes the range limits (both inclusive; they only judge numeric
// values), the filter condition on its filter value (only when FilterTag is a non-empty text)
// and, in the numeric pass, holds a number or numeric text; in the text pass it must not be
// empty. Statistics: AVERAGE TOTAL MINIMUM MAXIMUM FIRST LAST DIFF RANGE COUNT INVENTORY and
// TIMEGT(x)/TIMELT(x)/TIMEEQ(x) (numeric), FIRST LAST COUNT MAXTIME MINTIME (text).
// Results are missing when no sample counts or the computation fails (DIFF over a rollover with
// a first value that is not positive); a statistic outside the table gives the empty value.
// Settings survive Init; samples and totals do not.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/core/date_time.h"
#include "importer/source/stats/source_log.h"
#include "importer/source/stats/source_value.h"

namespace qor {

class CommonTypeArrayStat {
 public:
  explicit CommonTypeArrayStat(SourceLog log = SourceLog()) : log_(std::move(log)) { Init(); }

  DateTime StartDate() const { return startDate_; }
  void setStartDate(DateTime value) { startDate_ = value; }
  DateTime EndDate() const { return endDate_; }
  void setEndDate(DateTime value) { endDate_ = value; }
  const QString& SourceTag() const { return sourceTag_; }
  void setSourceTag(const QString& value) { sourceTag_ = value; }
  const QString& SourceStatistic() const { return sourceStatistic_; }
  void setSourceStatistic(const QString& value);
  const SourceValue& FilterTag() const { return filterTag_; }
  void setFilterTag(const SourceValue& value);
  const QString& FilterOp() const { return filterOp_; }
  void setFilterOp(const QString& value);
  const SourceValue& FilterValue() const { return filterValue_; }
  void setFilterValue(const SourceValue& value);
  const SourceValue& HighRangeFilter() const { return highRange_; }
  void setHighRangeFilter(const SourceValue& value) { highRange_ = value; }
  const SourceValue& LowRangeFilter() const { return lowRange_; }
  void setLowRangeFilter(const SourceValue& value) { lowRange_ = value; }
  const SourceValue& DeadBand() const { return deadBand_; }
  void setDeadBand(const SourceValue& value) { deadBand_ = value; }

  void Init();
  bool AddRecord(std::optional<DateTime> time, const SourceValue& value, const SourceValue& filterValue);
  // The same for a numeric sample, NaN standing for a missing value or filter value.
  bool AddNumericRecord(DateTime time, double value, double filterValue);
  // A number (COUNT is a whole number), missing, or the empty value for an unknown statistic.
  SourceValue ReturnStatNumericValue();
  // A text (COUNT a whole number) or missing.
  SourceValue ReturnStatTextValue();

  // Samples added since Init (the trailing empty entry not counted).
  int SampleCount() const { return static_cast<int>(samples_.size()) - 1; }

 private:
  // A sample's value or filter value as stored: kind, number, and texts kept aside.
  struct Stored {
    SourceValue::Kind kind = SourceValue::Kind::Empty;
    double number = 0;
    int32_t text = -1;  // index in texts_
  };
  struct Sample {
    int64_t time = 0;
    bool hasTime = false;
    Stored value, filter;
  };
  enum class FilterOperator { Equal, Less, LessOrEqual, Greater, GreaterOrEqual, NotEqual, CyclesTo, Unknown };
  enum class Statistic {
    Average, Total, Minimum, Maximum, First, Last, Diff, Range, Count, TimeGt, TimeLt, TimeEq, Inventory,
    MaxTime, MinTime, Other
  };

  struct NumericTotals {
    double sum = 0;
    int32_t count = 0;
    double first = 0, last = 0, maximum = 0, minimum = 0, inventory = 0;
    double above = 0, below = 0, equal = 0;
  };
  struct TextTotals {
    int32_t count = 0;
    QString firstText, lastText, maximumTime, minimumTime;
    Stored maximumValue, minimumValue;
  };
  Stored Store(const SourceValue& value);
  // Inline: the passes ask it for every sample, and most samples hold a number.
  bool NumberOf(const Stored& v, double* out) const {
    if (v.kind == SourceValue::Kind::Number) {
      *out = v.number;
      return true;
    }
    return v.kind == SourceValue::Kind::Text && TextNumber(v, out);
  }
  bool TextNumber(const Stored& v, double* out) const;
  bool IsBlank(const Stored& v) const;
  QString TextOf(const Stored& v) const;
  QString TimeTextOf(const Sample& s) const;
  void StoreSample(int64_t time, bool hasTime, const Stored& value, const Stored& filter);
  // Builds a sample's stored value and filter value with fill(value, filter) and appends it.
  template <typename Fill>
  bool AddStored(int64_t time, bool hasTime, Fill&& fill);
  void WriteGettingValue() const;

  bool filterApplies() const { return filterTagApplies_; }
  bool passesFilter(size_t index) const;
  bool filterAccepts(double f, size_t index) const;
  double previousFilterNumber(size_t index) const;
  void RunNumericPass();
  void RunTextPass();
  std::optional<double> Diff() const;
  SourceValue NumericResult();
  SourceValue TextResult();
  void WriteRunningTotals(int level) const;
  void WriteDump(int level) const;

  SourceLog log_;
  DateTime startDate_, endDate_;
  QString sourceTag_, sourceStatistic_, filterOp_;
  SourceValue filterTag_, filterValue_, highRange_, lowRange_, deadBand_;
  // Derived once per setting rather than once per sample.
  bool filterTagApplies_ = false;
  FilterOperator filterOperator_ = FilterOperator::Unknown;
  std::optional<double> filterOperand_;
  Statistic statistic_ = Statistic::Other;
  QString tableName_;  // the statistic as the result tables name it (TIME statistics cut to six letters)
  double threshold_ = 0;

  std::vector<Sample> samples_;
  std::vector<QString> texts_;
  NumericTotals totals_;
  TextTotals text_;
};

// The threshold of a TIME statistic: the number in parentheses behind the name, else 0.
double TimeStatisticThreshold(const QString& statistic);

}  // namespace qor
