#pragma once
// VarTypeFunctions: everything the host's one-character variable type code fixes. The codes form
// a grid of resolution by kind:
//   resolution  parameter calculated text  table    intervals/day
//   day             P        C        T    DATATBL        1
//   4 hours         4        G        E    DATADD4        6
//   hour            H        N        B    DATADDH       24
//   30 minutes      3        W        Q    DATADD3       48
//   15 minutes      F        V        X    DATADDF       96
//   5 minutes       5        Y        R    DATADD5      288
//   1 minute        1        S        A    DATADD1     1440
//   second          9        0        8    DATADDX    86400  (no host table can store it)
// A code belongs to a set when the set string contains it (case-sensitive substring), so the
// empty code belongs to every set. Each function tests the sets in its own fixed order, first hit
// wins; a code in no set is treated like a daily code. Those orders only matter for codes that
// are not one character long, which is why IsWellFormedVarType exists for callers that need one
// consistent answer.
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor {

enum class VarResolution { Day, FourHours, Hour, Minutes30, Minutes15, Minutes5, Minute1, Second };
enum class VarKind { Parameter, Calculated, Text };

// One row of the grid above.
struct VarResolutionClass {
  VarResolution resolution;
  const char* setString;     // "PCT", "4GE", ...
  const char* displayName;   // "Day", "4 Hours", ...
  const char* hostTable;     // "DATATBL", "DATADD4", ...
  int32_t intervalsPerDay;   // 1 .. 86400
  int32_t slotSeconds;       // 86400 / intervalsPerDay
};

const VarResolutionClass& VarResolutionInfo(VarResolution resolution);
// The resolution with exactly that many slots a day; nullopt for any other count.
std::optional<VarResolution> VarResolutionWithIntervals(int32_t intervalsPerDay);
// Whether the host has a table for values of that resolution: its slot count must fit the 16-bit
// count the host's slot tables are built on, which rules out the second class (86400).
bool HostHoldsResolution(VarResolution resolution);

bool IsDailyType(const QString& code);
bool Is4HourType(const QString& code);
bool IsHourlyType(const QString& code);
bool Is30MinuteType(const QString& code);
bool Is15MinuteType(const QString& code);
bool Is5MinuteType(const QString& code);
bool Is1MinuteType(const QString& code);
bool IsSecondType(const QString& code);
bool IsParameterType(const QString& code);
bool IsCalculatedType(const QString& code);
bool IsTextType(const QString& code);

// "Parameter", "Text Parameter" or "Calculated"; default "Parameter".
QString VarKindName(const QString& code);
VarKind VarKindOf(const QString& code);
// Display name of the resolution; default "Day".
QString VarIntervalName(const QString& code);
// Intervals per day; default 1. nullopt for the second class: 86400 does not fit the 16-bit
// count the host's slot tables are built on, so such a variable cannot be stored.
std::optional<int16_t> VarIntervalsInDay(const QString& code);
// The resolution the slot count above is taken from (same test order, default Day).
VarResolution VarResolutionOf(const QString& code);
// The host table holding the variable's values: DATATBL for a daily code, otherwise the slot
// table of VarIntervalsInDay's resolution (DATADDX for the second class, which the host lacks).
QString VarHostTable(const QString& code);
// The start of the slot that contains the date; default: the date part.
DateTime VarSlotStart(const DateTime& date, const QString& code);
// As VarSlotStart for the sub-daily resolutions. For a daily code and a code in no set, the start
// of the collector-local day that contains the date, expressed in the date's own time base:
// date part of (date + minutes), minus minutes. With -300 the daily slot starts at 05:00.
DateTime VarSlotStartOffset(const DateTime& date, const QString& code, double offsetMinutes);

// A code the host can hold: exactly one character (every character is read consistently by all
// functions above; an empty or longer code is not).
bool IsWellFormedVarType(const QString& code);
// A well-formed code that one of the resolution sets holds. Every other code falls to the daily
// defaults above, which no host table agrees with, so nothing may be imported for it.
bool IsKnownVarType(const QString& code);

}  // namespace qor
