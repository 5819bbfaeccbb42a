/*
 * Checks how the slot iterator cuts a requested time range into slots for one variable, and how it
 * refuses variables whose type code cannot be stored. The helpers build a variable record from a
 * description row. They also drain an initialised iterator into a list of (date stamp, slot start,
 * slot end) triples, so each case compares the whole walk at once. Each iterator is constructed
 * with a direct or indirect flag. Init then takes the range, the record and a collector offset in
 * minutes, and NumberOfSlots, refusal and the walk are read only after Init.
 */
#include "importer/core/time_slots.h"

#include <QTime>
#include <gtest/gtest.h>

#include <vector>

namespace qor {
namespace {

// Builds a date in January 2026; hour and minute default to zero, so Jan(3) is midnight of the
// third.
DateTime Jan(int day, int h = 0, int m = 0) { return DateTime::of(2026, 1, day, h, m); }

// Every record made here has id 1, number 101 and name Var, which is why refusal messages quote
// "Var (#101)"; start and stop stay null unless given.
CommonTypeVarRec Var(const char* vartype, const char* interfaceType, QVariant start = {}, QVariant stop = {}) {
  VardescRow row;
  row.varid = 1;
  row.varnum = 101;
  row.name = "Var";
  row.vartype = QString::fromLatin1(vartype);
  row.INTERFACETYPE = QString::fromLatin1(interfaceType);
  row.STARTTIME = start;
  row.STOPTIME = stop;
  // Dereferences the optional without checking, so the row must always yield a record; the set
  // varid of 1 is what makes that hold.
  return *CommonTypeVarRec::FromVardescRow("F1", row);
}

struct Slot {
  DateTime stamp, start, end;
  bool operator==(const Slot&) const = default;
};

// Lets gtest print a mismatching slot as Sql-form dates instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Slot& s) {
  return os << s.stamp.toText(DateFormat::Sql).toStdString() << " [" << s.start.toText(DateFormat::Sql).toStdString()
            << " .. " << s.end.toText(DateFormat::Sql).toStdString() << "]";
}

// Consumes the iterator: after Walk it is at EOF, and a second call on the same iterator returns
// an empty list.
std::vector<Slot> Walk(CommonTypeDateManager& m) {
  std::vector<Slot> walked;
  for (; !m.IsEOF(); m.MoveNext()) walked.push_back({m.ZintraslotDateStamp(), m.SlotStart(), m.SlotEnd()});
  return walked;
}

// Hourly from 10:17 to 13:00 floors the start to 10:00 and gives three full hours, while an end of
// 12:59 drops the unfinished 12:00 hour. A daily stop of 06:00 ends each window at 06:01, so the
// Jan 3 window closes before the 10:00 range end and counts, giving three slots instead of two.
// Adding a start time of 11:00 brings the count back to two. Interface type OTHER opens the daily
// walk on the day before, Dec 31, with windows reaching 06:01 of the next day.
TEST(CommonTypeDateManagerTest, SlotsOfTheRangeInBothVariants) {
  struct Case {
    const char* what;
    bool indirect;
    double offset;
    CommonTypeVarRec rec;
    DateTime from, to;
    int64_t n;
    std::vector<Slot> expected;
  } cases[] = {
      {"hourly, start aligned down", false, 0, Var("H", "SAME"), Jan(1, 10, 17), Jan(1, 13), 3,
       {{Jan(1, 10), Jan(1, 10), Jan(1, 11)}, {Jan(1, 11), Jan(1, 11), Jan(1, 12)}, {Jan(1, 12), Jan(1, 12), Jan(1, 13)}}},
      {"hourly, partial last hour dropped", false, 0, Var("H", "SAME"), Jan(1, 10, 17), Jan(1, 12, 59), 2,
       {{Jan(1, 10), Jan(1, 10), Jan(1, 11)}, {Jan(1, 11), Jan(1, 11), Jan(1, 12)}}},
      {"hourly, indirect variant ignores the offset", true, -300, Var("B", "OTHER"), Jan(1, 10, 17), Jan(1, 12), 2,
       {{Jan(1, 10), Jan(1, 10), Jan(1, 11)}, {Jan(1, 11), Jan(1, 11), Jan(1, 12)}}},
      {"15 minutes with stop time 00:10", false, 0, Var("F", "SAME", {}, QTime(0, 10)), Jan(1, 10), Jan(1, 10, 30), 2,
       {{Jan(1, 10), Jan(1, 10), Jan(1, 10, 10)}, {Jan(1, 10, 15), Jan(1, 10, 15), Jan(1, 10, 25)}}},
      {"hourly with start and stop minutes", false, 0, Var("H", "SAME", QTime(0, 5), QTime(0, 50)), Jan(1, 10),
       Jan(1, 12), 2, {{Jan(1, 10), Jan(1, 10, 5), Jan(1, 10, 50)}, {Jan(1, 11), Jan(1, 11, 5), Jan(1, 11, 50)}}},
      {"4 hours over midnight", false, 0, Var("4", "SAME"), Jan(1, 17), Jan(2, 5), 3,
       {{Jan(1, 16), Jan(1, 16), Jan(1, 20)}, {Jan(1, 20), Jan(1, 20), Jan(2, 0)}, {Jan(2, 0), Jan(2, 0), Jan(2, 4)}}},
      {"minutes over midnight", false, 0, Var("1", "SAME"), Jan(1, 23, 58), Jan(2, 0, 1), 3,
       {{Jan(1, 23, 58), Jan(1, 23, 58), Jan(1, 23, 59)},
        {Jan(1, 23, 59), Jan(1, 23, 59), Jan(2, 0, 0)},
        {Jan(2, 0, 0), Jan(2, 0, 0), Jan(2, 0, 1)}}},
      {"daily type 0, partial day not closed", false, 0, Var("P", "SAME"), Jan(1), Jan(3, 10), 2,
       {{Jan(1), Jan(1), Jan(2)}, {Jan(2), Jan(2), Jan(3)}}},
      {"daily type 0, stop 06:00: partial day closed", false, 0, Var("P", "SAME", {}, QTime(6, 0)), Jan(1), Jan(3, 10),
       3, {{Jan(1), Jan(1), Jan(1, 6, 1)}, {Jan(2), Jan(2), Jan(2, 6, 1)}, {Jan(3), Jan(3), Jan(3, 6, 1)}}},
      {"daily type 0, start 11:00 after the raw end", false, 0, Var("P", "SAME", QTime(11, 0), QTime(6, 0)), Jan(1),
       Jan(3, 10), 2, {{Jan(1), Jan(1, 11), Jan(1, 6, 1)}, {Jan(2), Jan(2, 11), Jan(2, 6, 1)}}},
      {"daily type 1: the day before is included", false, 0, Var("C", "OTHER", {}, QTime(6, 0)), Jan(1), Jan(3, 10), 3,
       {{DateTime::of(2025, 12, 31), DateTime::of(2025, 12, 31), Jan(1, 6, 1)},
        {Jan(1), Jan(1), Jan(2, 6, 1)},
        {Jan(2), Jan(2), Jan(3, 6, 1)}}},
      {"daily type 1 without stop time: windows of one day", false, 0, Var("P", "OTHER"), Jan(2), Jan(4), 3,
       {{Jan(1), Jan(1), Jan(2)}, {Jan(2), Jan(2), Jan(3)}, {Jan(3), Jan(3), Jan(4)}}},
      {"indirect daily, collector at UTC-5", true, -300, Var("P", "SAME"), Jan(2, 12), Jan(4, 12), 2,
       {{Jan(2, 5), Jan(2, 5), Jan(3, 5)}, {Jan(3, 5), Jan(3, 5), Jan(4, 5)}}},
      {"indirect daily, start before the collector's midnight", true, -300, Var("P", "SAME"), Jan(3, 3), Jan(4, 6), 2,
       {{Jan(2, 5), Jan(2, 5), Jan(3, 5)}, {Jan(3, 5), Jan(3, 5), Jan(4, 5)}}},
      {"direct daily ignores the offset", false, -300, Var("P", "SAME"), Jan(2, 12), Jan(4, 12), 2,
       {{Jan(2), Jan(2), Jan(3)}, {Jan(3), Jan(3), Jan(4)}}},
      {"start after end: nothing yielded", false, 0, Var("H", "SAME"), Jan(1, 13), Jan(1, 10), 3, {}},
      {"empty range", false, 0, Var("H", "SAME"), Jan(1, 10), Jan(1, 10), 0, {}},
  };
  // Indirect daily windows at offset -300 run from 05:00 to 05:00, and a range starting Jan 3
  // 03:00 still begins with the window opened on Jan 2 at 05:00, since 03:00 comes before that
  // day's 05:00.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the indirect variant moves daily windows by the collector offset; the direct case with
    // -300 keeps them at midnight.
    CommonTypeDateManager m(c.indirect);
    // Init returns true for every case here, including a range whose start is after its end and an
    // empty range, and neither of those yields any slot.
    ASSERT_TRUE(m.Init(c.from, c.to, c.rec, c.offset));
    EXPECT_EQ(m.refusal(), CommonTypeDateManager::Refusal::None);
    EXPECT_EQ(m.NumberOfSlots(), c.n);
    // Compares stamps as well as bounds, so start and stop minutes show in SlotStart and SlotEnd
    // but must not move the stamp.
    EXPECT_EQ(Walk(m), c.expected);
  }
}

// A start minute of 20 moves SlotStart to 10:20, while the stamp stays on the whole hour 10:00.
TEST(CommonTypeDateManagerTest, TheDateStampNeverIncludesTheStartMinutes) {
  CommonTypeDateManager m(false);
  ASSERT_TRUE(m.Init(Jan(1, 10), Jan(1, 12), Var("H", "SAME", QTime(0, 20)), 0));
  EXPECT_EQ(m.ZintraslotDateStamp(), Jan(1, 10));
  EXPECT_EQ(m.SlotStart(), Jan(1, 10, 20));
}

// The digit codes 9, 0 and 8 are recognised but have resolutions no host table can store. An empty
// or two-letter code is malformed. Z, lower-case h and a blank are unknown, so codes are matched
// case-sensitively, since "H" is accepted below.
TEST(CommonTypeDateManagerTest, VariablesTheHostCannotStoreAreRefusedByName) {
  struct Case {
    const char* vartype;
    CommonTypeDateManager::Refusal refusal;
    const char* message;
  } cases[] = {
      {"9", CommonTypeDateManager::Refusal::UnstorableResolution,
       "Validation failed for Var (#101): type code '9' has a resolution of second, which no host table can store. "
       "Skipping import for this variable."},
      {"0", CommonTypeDateManager::Refusal::UnstorableResolution, nullptr},
      {"8", CommonTypeDateManager::Refusal::UnstorableResolution, nullptr},
      {"", CommonTypeDateManager::Refusal::MalformedTypeCode,
       "Validation failed for Var (#101): type code '' is not a valid variable type code. "
       "Skipping import for this variable."},
      {"HP", CommonTypeDateManager::Refusal::MalformedTypeCode, nullptr},
      {"Z", CommonTypeDateManager::Refusal::UnknownTypeCode,
       "Validation failed for Var (#101): type code 'Z' is not a known variable type code. "
       "Skipping import for this variable."},
      {"h", CommonTypeDateManager::Refusal::UnknownTypeCode, nullptr},
      {" ", CommonTypeDateManager::Refusal::UnknownTypeCode, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vartype);
    const CommonTypeVarRec rec = Var(c.vartype, "SAME");
    // CheckVariable is static and gives the same verdict that Init later stores in refusal().
    EXPECT_EQ(CommonTypeDateManager::CheckVariable(rec), c.refusal);
    CommonTypeDateManager m;
    EXPECT_FALSE(m.Init(Jan(1), Jan(2), rec, 0));
    EXPECT_EQ(m.refusal(), c.refusal);
    // A refused Init leaves the iterator at EOF with zero slots, so a caller's walk loop runs no
    // iterations; the message always names the variable and its number.
    EXPECT_TRUE(m.IsEOF());
    EXPECT_EQ(m.NumberOfSlots(), 0);
    EXPECT_TRUE(m.failureMessage().contains("Var (#101)"));
    if (c.message) {
      EXPECT_EQ(m.failureMessage(), QString::fromLatin1(c.message));
    }
  }
  // After a refused variable the same kind of iterator serves the next one normally.
  CommonTypeDateManager next;
  // A fresh iterator with a valid hourly code, from midnight to 02:00, gives two slots and an
  // empty failure message.
  EXPECT_TRUE(next.Init(Jan(1), Jan(1, 2), Var("H", "SAME"), 0));
  EXPECT_EQ(next.NumberOfSlots(), 2);
  EXPECT_TRUE(next.failureMessage().isEmpty());
}

}  // namespace
}  // namespace qor
