/*
 * Answers what a variable type code settles by looking it up in a fixed table of eight resolution
 * rows and three kind strings. Membership is a substring test of the code in a set string.
 * FirstResolution walks a per-function order of resolutions and picks the first row that holds the
 * code. Slot starts truncate the second of the day to the row's slotSeconds, and
 * VarSlotStartOffset shifts daily slots by a minute offset.
 */
#include "common/var_type_functions.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace qor {
namespace {

using R = VarResolution;

// Rows must stay in enum order, because VarResolutionInfo indexes this array by the enumerator's
// value; reordering either one breaks every lookup.
constexpr std::array<VarResolutionClass, 8> kClasses{{
    {R::Day, "PCT", "Day", "DATATBL", 1, 86400},
    {R::FourHours, "4GE", "4 Hours", "DATADD4", 6, 14400},
    {R::Hour, "HNB", "Hour", "DATADDH", 24, 3600},
    {R::Minutes30, "3WQ", "30 Minutes", "DATADD3", 48, 1800},
    {R::Minutes15, "FVX", "15 Minutes", "DATADDF", 96, 900},
    {R::Minutes5, "5YR", "5 Minutes", "DATADD5", 288, 300},
    {R::Minute1, "1SA", "Minute", "DATADD1", 1440, 60},
    {R::Second, "908", "Second", "DATADDX", 86400, 1},
}};

constexpr const char* kParameterSet = "P4H3F519";
constexpr const char* kCalculatedSet = "CGNWVYS0";
constexpr const char* kTextSet = "TEBQXRA8";

// As a substring test, the empty code is in every set and "PC" is in the day set, while "PT" is in
// none.
bool InSet(const QString& code, const char* set) { return QString::fromLatin1(set).contains(code); }

bool InResolution(const QString& code, R resolution) {
  return InSet(code, VarResolutionInfo(resolution).setString);
}

// The first resolution in `order` whose set holds the code, else `fallback`.
R FirstResolution(const QString& code, std::initializer_list<R> order, R fallback) {
  for (R r : order) {
    if (InResolution(code, r)) return r;
  }
  return fallback;
}

// Test orders of the individual functions.
constexpr std::initializer_list<R> kNameOrder = {R::Day,       R::FourHours, R::Hour,    R::Minutes30,
                                                 R::Minutes15, R::Minutes5,  R::Minute1, R::Second};
// For a code every set holds, such as the empty one, this order yields Hour while kNameOrder
// yields Day. So VarIntervalsInDay("") is 24 while VarIntervalName("") is "Day".
constexpr std::initializer_list<R> kCountOrder = {R::Hour,      R::Minutes15, R::Minute1, R::Minutes5,
                                                  R::Minutes30, R::FourHours, R::Day,     R::Second};
constexpr std::initializer_list<R> kSlotOrder = {R::FourHours, R::Day,       R::Hour,    R::Minutes30,
                                                 R::Minutes15, R::Minutes5,  R::Minute1, R::Second};

DateTime AlignWithinDay(const DateTime& date, R resolution) {
  const int64_t step = VarResolutionInfo(resolution).slotSeconds;
  const int64_t second = date.secondOfDay();
  // Truncates to a multiple of the step: 01:02:05 is second 3725, and 3725 % 900 = 125, so a
  // 15-minute code starts at 01:00:00.
  return date.date().addSeconds(second - second % step);
}

// Slot start of the sub-daily resolutions; nullopt for a daily code or one in no set.
std::optional<DateTime> SubDailySlotStart(const DateTime& date, const QString& code) {
  const R r = FirstResolution(code, kSlotOrder, R::Day);
  // Day comes back both when the day set is the first hit and when no set holds the code, since
  // Day is also the fallback.
  if (r == R::Day) return std::nullopt;
  return AlignWithinDay(date, r);
}

}  // namespace

const VarResolutionClass& VarResolutionInfo(VarResolution resolution) {
  return kClasses[static_cast<size_t>(resolution)];
}

// Searches the eight rows in turn: 96 gives Minutes15, and 100 gives nullopt.
std::optional<VarResolution> VarResolutionWithIntervals(int32_t intervalsPerDay) {
  for (const VarResolutionClass& c : kClasses) {
    if (c.intervalsPerDay == intervalsPerDay) return c.resolution;
  }
  return std::nullopt;
}

// Only the second row fails this test, since 86400 exceeds 32767.
bool HostHoldsResolution(VarResolution resolution) { return VarResolutionInfo(resolution).intervalsPerDay <= INT16_MAX; }

bool IsDailyType(const QString& code) { return InResolution(code, R::Day); }
bool Is4HourType(const QString& code) { return InResolution(code, R::FourHours); }
bool IsHourlyType(const QString& code) { return InResolution(code, R::Hour); }
bool Is30MinuteType(const QString& code) { return InResolution(code, R::Minutes30); }
bool Is15MinuteType(const QString& code) { return InResolution(code, R::Minutes15); }
bool Is5MinuteType(const QString& code) { return InResolution(code, R::Minutes5); }
bool Is1MinuteType(const QString& code) { return InResolution(code, R::Minute1); }
bool IsSecondType(const QString& code) { return InResolution(code, R::Second); }
bool IsParameterType(const QString& code) { return InSet(code, kParameterSet); }
bool IsCalculatedType(const QString& code) { return InSet(code, kCalculatedSet); }
bool IsTextType(const QString& code) { return InSet(code, kTextSet); }

// A code in several kind sets counts as Parameter before Text before Calculated, and a code in
// none also counts as Parameter.
VarKind VarKindOf(const QString& code) {
  if (IsParameterType(code)) return VarKind::Parameter;
  if (IsTextType(code)) return VarKind::Text;
  if (IsCalculatedType(code)) return VarKind::Calculated;
  return VarKind::Parameter;
}

QString VarKindName(const QString& code) {
  switch (VarKindOf(code)) {
    case VarKind::Text:
      return QStringLiteral("Text Parameter");
    case VarKind::Calculated:
      return QStringLiteral("Calculated");
    case VarKind::Parameter:
      break;
  }
  return QStringLiteral("Parameter");
}

QString VarIntervalName(const QString& code) {
  return QString::fromLatin1(VarResolutionInfo(FirstResolution(code, kNameOrder, R::Day)).displayName);
}

VarResolution VarResolutionOf(const QString& code) { return FirstResolution(code, kCountOrder, R::Day); }

std::optional<int16_t> VarIntervalsInDay(const QString& code) {
  const VarResolution r = VarResolutionOf(code);
  if (!HostHoldsResolution(r)) return std::nullopt;
  return static_cast<int16_t>(VarResolutionInfo(r).intervalsPerDay);
}

QString VarHostTable(const QString& code) {
  // The day set is tested before VarResolutionOf. So a code in every set, such as the empty one,
  // gives DATATBL, although its slot count is 24.
  if (IsDailyType(code)) return QStringLiteral("DATATBL");
  return QString::fromLatin1(VarResolutionInfo(VarResolutionOf(code)).hostTable);
}

DateTime VarSlotStart(const DateTime& date, const QString& code) {
  return SubDailySlotStart(date, code).value_or(date.date());
}

DateTime VarSlotStartOffset(const DateTime& date, const QString& code, double offsetMinutes) {
  if (auto start = SubDailySlotStart(date, code)) return *start;
  // Aligning the collector-local time and shifting back keeps the slot start at or before the
  // date, so no collector-local day is skipped when a range starts between UTC and local midnight.
  const double seconds = offsetMinutes * 60.0;
  // A non-finite or huge offset counts as 0, which keeps llround within its range; 90.5 minutes
  // gives 5430 seconds.
  const int64_t offsetSeconds = std::isfinite(seconds) && std::fabs(seconds) < 1e12 ? std::llround(seconds) : 0;
  // Example with -300 minutes (-18000 s) and 03:00 on some day: adding gives 22:00 the day before,
  // and its date part is that previous midnight. Subtracting -18000 then gives 05:00 on the
  // previous day, which is at or before 03:00.
  return date.addSeconds(offsetSeconds).date().addSeconds(-offsetSeconds);
}

// Counts UTF-16 units, so a character outside the Basic Multilingual Plane is two units and is not
// well formed.
bool IsWellFormedVarType(const QString& code) { return code.size() == 1; }

bool IsKnownVarType(const QString& code) {
  if (!IsWellFormedVarType(code)) return false;
  for (const VarResolutionClass& c : kClasses) {
    // Only the eight resolution set strings are searched, not the kind strings.
    if (InSet(code, c.setString)) return true;
  }
  return false;
}

}  // namespace qor
