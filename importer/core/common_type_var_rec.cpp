/*
 * Turns a vardesc row into a CommonTypeVarRec. VardescRow picks the named columns from a column
 * map regardless of case. FromVardescRow passes each column to a setter that converts it, using a
 * default for null or unsuitable values. Only an unreadable variable id rejects the row, with an
 * error line. The start and stop setters read fields set before them, so the order of calls
 * matters.
 */
#include "importer/core/common_type_var_rec.h"

#include <algorithm>
#include <cstdlib>

#include "common/value_conversions.h"
#include "common/var_type_functions.h"

namespace qor {
namespace {

// Error numbers written into the error line beside their texts.
constexpr int kErrTypeMismatch = 13;
constexpr int kErrInvalidUseOfNull = 94;

// Whole minutes between the zero date and the value, without sign; nullopt when not a date.
std::optional<int64_t> MinutesFromZeroDate(const QVariant& value) {
  const auto date = DateOf(value);
  if (!date) return std::nullopt;
  // Seconds are truncated to whole minutes and the sign dropped; e.g. 90 seconds gives 1, -150
  // gives 2.
  return std::llabs(date->secondsSinceZero()) / 60;
}

}  // namespace

const QStringList& VardescRow::ColumnNames() {
  static const QStringList kNames = {
      "varid",      "varnum",   "name",     "vartype",  "units",     "decplaces",     "description",
      "scadatag",   "statistic", "scalefactor", "SOURCE_CNN_APPROVAL", "DEADBAND", "FILTERTAG", "FILTEROP",
      "FILTERVAL",  "HIGHRANGE", "INTERFACETYPE", "LOWRANGE", "STARTTIME", "STOPTIME"};
  return kNames;
}

VardescRow VardescRow::FromColumns(const QVariantMap& columns) {
  QVariantMap upper;
  // Keys are upper-cased so VARID and varid read alike; when two keys differ only in case, the
  // later one in map order wins. A missing column gives an invalid QVariant.
  for (auto it = columns.begin(); it != columns.end(); ++it) upper.insert(it.key().toUpper(), it.value());
  auto col = [&upper](const char* name) { return upper.value(QString::fromLatin1(name).toUpper()); };
  VardescRow r;
  r.varid = col("varid");
  r.varnum = col("varnum");
  r.name = col("name");
  r.vartype = col("vartype");
  r.units = col("units");
  r.decplaces = col("decplaces");
  r.description = col("description");
  r.scadatag = col("scadatag");
  r.statistic = col("statistic");
  r.scalefactor = col("scalefactor");
  r.SOURCE_CNN_APPROVAL = col("SOURCE_CNN_APPROVAL");
  r.DEADBAND = col("DEADBAND");
  r.FILTERTAG = col("FILTERTAG");
  r.FILTEROP = col("FILTEROP");
  r.FILTERVAL = col("FILTERVAL");
  r.HIGHRANGE = col("HIGHRANGE");
  r.INTERFACETYPE = col("INTERFACETYPE");
  r.LOWRANGE = col("LOWRANGE");
  r.STARTTIME = col("STARTTIME");
  r.STOPTIME = col("STOPTIME");
  return r;
}

std::optional<CommonTypeVarRec> CommonTypeVarRec::FromVardescRow(const QString& facilityId, const VardescRow& row,
                                                                 QString* errorLine) {
  CommonTypeVarRec rec;
  // Set first because IntervalMinutes, used by StartTime and StopTime, reads varType_.
  rec.VarType(row.vartype);
  if (!rec.id(row.varid)) {
    if (errorLine) {
      *errorLine = row.varid.isNull()
                       ? ExpandErrorLine(QString(), kErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"))
                       : ExpandErrorLine(TextOf(row.varid), kErrTypeMismatch, QStringLiteral("Type mismatch"));
    }
    return std::nullopt;
  }
  rec.DataApproval(row.SOURCE_CNN_APPROVAL);
  rec.DeadBand(row.DEADBAND);
  rec.DecPlaces(row.decplaces);
  rec.Desc(row.description);
  // facilID, Name and Number come before StartTime and StopTime because their warnings quote them;
  // InterfaceType must also precede StopTime.
  rec.facilID(facilityId);
  rec.FilterOperand(row.FILTEROP);
  rec.FilterTag(row.FILTERTAG);
  rec.FilterValue(row.FILTERVAL);
  rec.HighRangeFilter(row.HIGHRANGE);
  rec.InterfaceType(row.INTERFACETYPE);
  rec.LowRangeFilter(row.LOWRANGE);
  rec.Name(row.name);
  rec.Number(row.varnum);
  rec.ScadaFactor(row.scalefactor);
  rec.ScadaStat(row.statistic);
  rec.ScadaTag(row.scadatag);
  rec.StartTime(row.STARTTIME);
  rec.StopTime(row.STOPTIME);
  rec.Units(row.units);
  return rec;
}

QString CommonTypeVarRec::ExpandErrorLine(const QString& variableId, int number, const QString& description) {
  return QStringLiteral("Error in Sub ExpandVaridToRecord(VarId = %1): Error %2  %3")
      .arg(variableId)
      .arg(number)
      .arg(description);
}

bool CommonTypeVarRec::id(const QVariant& value) {
  const auto n = NumberOf(value);
  const auto v = n ? ToInt32(*n) : std::nullopt;
  // Non-numbers, numbers ToInt32 cannot convert, and fractions are refused, leaving id_ as it was;
  // 12.5 equals no converted integer.
  if (!v || static_cast<double>(*v) != *n) return false;
  id_ = *v;
  return true;
}

void CommonTypeVarRec::Number(const QVariant& value) {
  const auto n = NumberOf(value);
  // Non-numbers, and numbers ToInt32 cannot convert, give 0.
  number_ = n ? ToInt32(*n).value_or(0) : 0;
}

void CommonTypeVarRec::Name(const QVariant& value) { name_ = TextOf(value); }
void CommonTypeVarRec::Units(const QVariant& value) { units_ = TextOf(value); }
void CommonTypeVarRec::Desc(const QVariant& value) { desc_ = TextOf(value); }
void CommonTypeVarRec::VarType(const QVariant& value) { varType_ = TextOf(value); }

void CommonTypeVarRec::DecPlaces(const QVariant& value) {
  const auto n = NumberOf(value);
  decPlaces_ = n ? ToInt16(*n).value_or(kDefaultDecPlaces) : kDefaultDecPlaces;
}

void CommonTypeVarRec::DataApproval(const QVariant& value) {
  const auto n = NumberOf(value);
  dataApproval_ = n ? ToInt32(*n).value_or(0) : 0;
}

void CommonTypeVarRec::ScadaTag(const QVariant& value) { scadaTag_ = TextOf(value).trimmed(); }
void CommonTypeVarRec::ScadaStat(const QVariant& value) { scadaStat_ = TextOf(value).toUpper(); }

void CommonTypeVarRec::ScadaFactor(const QVariant& value) {
  const auto n = NumberOf(value);
  // Zero or a non-number gives 1.0, so no record holds a zero scale.
  scadaFactor_ = (n && *n != 0.0) ? *n : 1.0;
}

void CommonTypeVarRec::FilterTag(const QVariant& value) { filterTag_ = TextOf(value).trimmed(); }
void CommonTypeVarRec::FilterOperand(const QVariant& value) { filterOperand_ = TextOf(value).trimmed(); }
void CommonTypeVarRec::FilterValue(const QVariant& value) { filterValue_ = NumberOf(value).value_or(0.0); }

void CommonTypeVarRec::InterfaceType(const QVariant& value) {
  // Only "SAME" after trimming, in any case, gives 0; everything else, empty and null included,
  // gives 1.
  interfaceType_ = TextOf(value).trimmed().toUpper() == QLatin1String("SAME") ? 0 : 1;
}

std::optional<int32_t> CommonTypeVarRec::IntervalMinutes() const {
  const auto perDay = VarIntervalsInDay(varType_);
  if (!perDay || *perDay <= 0) return std::nullopt;
  // Whole minutes per interval: 24 per day gives 60, 1 gives 1440, 7 gives 205.
  return 1440 / *perDay;
}

bool CommonTypeVarRec::IsDailyClass() const { return VarIntervalsInDay(varType_) == int16_t{1}; }

void CommonTypeVarRec::NoteUnreadableDate(const char* column, const QVariant& value, const char* fallback) {
  const QString quoted = UnreadableDateText(value);
  // An empty text means nothing to warn about, so no line is added.
  if (quoted.isEmpty()) return;
  dateWarnings_ << QStringLiteral("WARNING : %1 %2 of variable %3 (#%4) in facility %5 is not a date; its slots are "
                                  "read %6.")
                       .arg(QString::fromLatin1(column), quoted, name_)
                       .arg(number_)
                       .arg(facilID_, QString::fromLatin1(fallback));
}

void CommonTypeVarRec::StartTime(const QVariant& value) {
  NoteUnreadableDate("STARTTIME", value, "from the start of their interval");
  const auto length = IntervalMinutes();
  const auto m = MinutesFromZeroDate(value);
  // Kept only when it is a date within the interval: for a 60-minute interval, 30 minutes stays 30
  // and 90 becomes 0, as does any value when the type has no interval.
  startMinutes_ = (length && m && *m <= *length) ? static_cast<int32_t>(*m) : 0;
}

void CommonTypeVarRec::StopTime(const QVariant& value) {
  NoteUnreadableDate("STOPTIME", value, "to the end of their interval");
  const auto length = IntervalMinutes();
  if (!length) {
    stopMinutes_ = 0;
    return;
  }
  const auto m = MinutesFromZeroDate(value);
  if (!m) {
    // A stop time that is not a date means the whole interval, e.g. 60 for a 60-minute one.
    stopMinutes_ = *length;
    return;
  }
  const bool daily = IsDailyClass();
  stopMinutes_ = static_cast<int32_t>(std::min<int64_t>(*m + (daily ? 1 : 0), *length));
  // Daily example: 23:59 gives 1439 + 1 = 1440, within the cap of 1440; with interface type 1 it
  // becomes 2880.
  if (daily && interfaceType_ == 1) stopMinutes_ += 1440;
}

}  // namespace qor
