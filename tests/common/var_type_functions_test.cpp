/*
 * Checks the functions that classify a variable type code: its interval and kind names, its host
 * table, its intervals per day, its membership of the type sets, and the start of the time slot a
 * date falls in. A one-character code outside every set, such as "Z", is well formed but unknown
 * and is treated like a daily parameter. Slot starts are truncated to the code's interval, and
 * only the daily class moves with a collector offset given in minutes.
 */
#include "common/var_type_functions.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every time is on one fixed day, so only the hour, minute and second vary.
DateTime At(int h, int m, int s = 0) { return DateTime::of(2026, 1, 3, h, m, s); }

TEST(VarTypeFunctionsTest, EveryCodeOfTheGridGivesItsClass) {
  struct Case {
    const char* code;
    const char* interval;
    const char* kind;
    const char* table;
    int perDay;  // 0: no 16-bit count (second class)
  } cases[] = {
      {"P", "Day", "Parameter", "DATATBL", 1},          {"C", "Day", "Calculated", "DATATBL", 1},
      {"T", "Day", "Text Parameter", "DATATBL", 1},     {"4", "4 Hours", "Parameter", "DATADD4", 6},
      {"G", "4 Hours", "Calculated", "DATADD4", 6},     {"E", "4 Hours", "Text Parameter", "DATADD4", 6},
      {"H", "Hour", "Parameter", "DATADDH", 24},        {"N", "Hour", "Calculated", "DATADDH", 24},
      {"B", "Hour", "Text Parameter", "DATADDH", 24},   {"3", "30 Minutes", "Parameter", "DATADD3", 48},
      {"W", "30 Minutes", "Calculated", "DATADD3", 48}, {"Q", "30 Minutes", "Text Parameter", "DATADD3", 48},
      {"F", "15 Minutes", "Parameter", "DATADDF", 96},  {"V", "15 Minutes", "Calculated", "DATADDF", 96},
      {"X", "15 Minutes", "Text Parameter", "DATADDF", 96}, {"5", "5 Minutes", "Parameter", "DATADD5", 288},
      {"Y", "5 Minutes", "Calculated", "DATADD5", 288}, {"R", "5 Minutes", "Text Parameter", "DATADD5", 288},
      {"1", "Minute", "Parameter", "DATADD1", 1440},    {"S", "Minute", "Calculated", "DATADD1", 1440},
      {"A", "Minute", "Text Parameter", "DATADD1", 1440}, {"9", "Second", "Parameter", "DATADDX", 0},
      {"0", "Second", "Calculated", "DATADDX", 0},      {"8", "Second", "Text Parameter", "DATADDX", 0},
      {"Z", "Day", "Parameter", "DATATBL", 1},  // in no set: treated like a daily parameter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(VarIntervalName(code), QString::fromLatin1(c.interval));
    EXPECT_EQ(VarKindName(code), QString::fromLatin1(c.kind));
    EXPECT_EQ(VarHostTable(code), QString::fromLatin1(c.table));
    // perDay is the number of intervals in 24 hours, such as 24 / 4 = 6 for "4 Hours" and 1440 /
    // 15 = 96 for "15 Minutes".
    if (c.perDay == 0) {
      EXPECT_FALSE(VarIntervalsInDay(code).has_value());
    } else {
      EXPECT_EQ(VarIntervalsInDay(code), int16_t(c.perDay));
    }
    EXPECT_EQ(IsTextType(code), QString::fromLatin1(c.kind) == "Text Parameter");
    EXPECT_TRUE(IsWellFormedVarType(code));
    EXPECT_EQ(IsKnownVarType(code), code != QLatin1String("Z"));
  }
}

TEST(VarTypeFunctionsTest, MembershipIsCaseSensitiveAndTheEmptyCodeIsInEverySet) {
  EXPECT_TRUE(IsTextType("B"));
  EXPECT_FALSE(IsTextType("H"));
  EXPECT_FALSE(IsDailyType("p"));
  // Membership is not limited to one character: "908" counts as a second type.
  EXPECT_TRUE(IsSecondType("908"));
  EXPECT_TRUE(IsDailyType("") && IsSecondType("") && IsParameterType("") && IsTextType(""));
  // Each function takes its own first test for the empty code.
  EXPECT_EQ(VarIntervalsInDay(""), int16_t(24));
  EXPECT_EQ(VarIntervalName(""), "Day");
  // Being well formed needs exactly one character, so "" and "PC" fail even though "" is in every
  // set.
  EXPECT_FALSE(IsWellFormedVarType(""));
  EXPECT_FALSE(IsWellFormedVarType("PC"));
  for (const char* code : {"", "PC", "Z", "p", "h", " ", "7"}) EXPECT_FALSE(IsKnownVarType(code)) << code;
}

TEST(VarTypeFunctionsTest, SlotStartOfEachResolution) {
  struct Case {
    const char* code;
    DateTime date;
    DateTime start;
  } cases[] = {
      {"F", At(10, 44, 59), At(10, 30)},   {"4", At(23, 10), At(20, 0)},  {"9", At(12, 34, 56), At(12, 34, 56)},
      {"P", At(17, 20), At(0, 0)},         {"Z", At(17, 20), At(0, 0)},   {"H", At(17, 59, 59), At(17, 0)},
      {"3", At(17, 29, 59), At(17, 0)},    {"W", At(17, 30), At(17, 30)}, {"5", At(17, 24, 10), At(17, 20)},
      {"A", At(17, 24, 10), At(17, 24)},   {"E", At(3, 59), At(0, 0)},
  };
  // A slot starts at the last multiple of its interval: 10:44:59 in 15-minute slots starts at
  // 10:30, and 23:10 in 4-hour slots at 20:00. Second types keep the exact time, and daily ones
  // start at midnight.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(VarSlotStart(c.date, QString::fromLatin1(c.code)), c.start);
  }
}

TEST(VarTypeFunctionsTest, OffsetSlotStartMovesOnlyTheDailyClassToTheCollectorsMidnight) {
  // The collector's midnight falls at UTC midnight minus the offset in minutes: -300 puts it at
  // 05:00, and 60 puts it at 23:00 of the previous day, while hourly slots ignore the offset.
  EXPECT_EQ(VarSlotStartOffset(At(17, 20), "P", -300), At(5, 0));
  EXPECT_EQ(VarSlotStartOffset(At(17, 20), "Z", -300), At(5, 0));
  EXPECT_EQ(VarSlotStartOffset(At(17, 20), "H", -300), At(17, 0));
  EXPECT_EQ(VarSlotStartOffset(At(17, 20), "P", 60), At(23, 0).addDays(-1));
  // A date between UTC midnight and the collector's midnight belongs to the collector's previous
  // day: its slot starts before it, never after.
  EXPECT_EQ(VarSlotStartOffset(At(3, 0), "P", -300), At(5, 0).addDays(-1));
  EXPECT_EQ(VarSlotStartOffset(At(5, 0), "P", -300), At(5, 0));
  // 23:30 is after the collector's 23:00 midnight for offset 60, so its slot starts that same
  // evening.
  EXPECT_EQ(VarSlotStartOffset(At(23, 30), "C", 60), At(23, 0));
}

}  // namespace
}  // namespace qor
