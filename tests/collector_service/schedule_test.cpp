// The next wake time of the collector's scheduler: which schedule the keys choose, the three
// formulas at ordinary times and at the ends of an hour, a day and a year, and how the numbers
// are read.
#include <gtest/gtest.h>

#include "collector/service/collector_schedule.h"
#include "common/collector_config_keys.h"
#include "foundation/config/qor_configuration.h"

namespace qor::test {
namespace {

using Kind = CollectorScheduleKind;

// Every case sits in January 2024, so day 31 is the month's end; wake times in February or in the
// year before are written with DateTime::of in full.
DateTime at(int d, int h, int mi, int s = 0) { return DateTime::of(2024, 1, d, h, mi, s); }

// Hourly wakes in the hour after the current one, at the set minute with seconds zero: 10:30:20 at
// minute 59 gives 11:59, not 10:59, and the due tick 11:01:00 gives 12:01. Minutely adds the
// interval and keeps the seconds, so 23:58:01 plus 5 gives 00:03:01 the next day, and an interval
// of 0 returns the tick itself. Daily always wakes on the next day, even when the hour is still
// ahead today: 10:30 on the 15th with 23:00 gives 23:00 on the 16th.
TEST(CollectorSchedule, NextWakeFollowsTheKindOfSchedule) {
  struct Case {
    const char* name;
    CollectorSchedule schedule;
    DateTime now;
    DateTime next;
  };
  // After the kind come the hourly minute and the minutely interval; the daily rows add the hour
  // and minute, as their names show.
  const Case cases[] = {
      {"hourly at 1, first tick mid-hour", {Kind::Hourly, 1}, at(31, 10, 30, 20), at(31, 11, 1)},
      {"hourly at 1, the due tick", {Kind::Hourly, 1}, at(31, 11, 1, 0), at(31, 12, 1)},
      {"hourly at 1, a late tick", {Kind::Hourly, 1}, at(31, 11, 59, 59), at(31, 12, 1)},
      {"hourly at 0, last hour of the day", {Kind::Hourly, 0}, at(31, 23, 0, 5), DateTime::of(2024, 2, 1, 0, 0)},
      {"hourly at 59, a tick before the minute skips it", {Kind::Hourly, 59}, at(31, 10, 30), at(31, 11, 59)},
      {"minutely 5", {Kind::Minutely, 1, 5}, at(31, 10, 30, 20), at(31, 10, 35, 20)},
      {"minutely 5 over midnight", {Kind::Minutely, 1, 5}, at(31, 23, 58, 1), DateTime::of(2024, 2, 1, 0, 3, 1)},
      {"minutely 0: every tick", {Kind::Minutely, 1, 0}, at(31, 10, 30, 20), at(31, 10, 30, 20)},
      {"daily 00:01, first tick", {Kind::Daily, 1, 10, 0, 1}, at(31, 10, 30), DateTime::of(2024, 2, 1, 0, 1)},
      {"daily 00:01, the due tick", {Kind::Daily, 1, 10, 0, 1}, at(15, 0, 1, 30), at(16, 0, 1)},
      {"daily 23:00, started in the morning", {Kind::Daily, 1, 10, 23, 0}, at(15, 10, 30), at(16, 23, 0)},
      {"daily over the year's end", {Kind::Daily, 1, 10, 6, 30}, DateTime::of(2023, 12, 31, 6, 30),
       DateTime::of(2024, 1, 1, 6, 30)},
  };
  for (const Case& c : cases) {
    // Both sides go through the log format, so a failing row prints two readable times beside its
    // name.
    EXPECT_EQ(c.schedule.nextWakeAfter(c.now).toText(DateFormat::Log), c.next.toText(DateFormat::Log)) << c.name;
  }
}

// HOURLY wins only when it is exactly YES, with case and trailing space counted. MINUTELY is
// checked next in the same way. Anything else, even all NO or all empty, gives Daily whatever
// SCHEDULE\DAILY holds.
TEST(CollectorSchedule, KindIsChosenHourlyThenMinutelyThenDailyWithExactYes) {
  struct Case {
    const char* hourly;
    const char* minutely;
    const char* daily;  // SCHEDULE\DAILY: never read by the scheduler
    Kind kind;
  };
  const Case cases[] = {
      {"YES", "NO", "NO", Kind::Hourly},   {"YES", "YES", "YES", Kind::Hourly},
      {"NO", "YES", "YES", Kind::Minutely}, {"yes", "NO", "NO", Kind::Daily},
      {"yes", "Yes", "NO", Kind::Daily},    {"YES ", "NO", "NO", Kind::Daily},
      {"NO", "NO", "NO", Kind::Daily},      {"", "", "YES", Kind::Daily},
  };
  // One configuration serves every row; each row sets all three keys, so no value is left over
  // from the row before.
  QorConfiguration config;
  DefineCommonCollectorSettings(config, QStringLiteral("/tmp"));
  DefineCustomCollectorSettings(config);
  for (const Case& c : cases) {
    config.setItem(QString::fromLatin1(CollectorKeys::kScheduleHourly), QString::fromLatin1(c.hourly));
    config.setItem(QString::fromLatin1(CollectorKeys::kScheduleMinutely), QString::fromLatin1(c.minutely));
    config.setItem(QString::fromLatin1(CollectorKeys::kScheduleDaily), QString::fromLatin1(c.daily));
    EXPECT_EQ(CollectorSchedule::read(config).kind, c.kind) << c.hourly << "/" << c.minutely;
  }
}

TEST(CollectorSchedule, TheDeclaredDefaultsRunHourlyAtMinuteOne) {
  QorConfiguration config;
  DefineCommonCollectorSettings(config, QStringLiteral("/tmp"));
  DefineCustomCollectorSettings(config);
  const CollectorSchedule s = CollectorSchedule::read(config);
  EXPECT_EQ(s.kind, Kind::Hourly);
  EXPECT_EQ(s.hourlyMinute, 1);
}

// Text that is not a number gives each reader's default: hourly minute 1, interval 10, daily hour
// 0, daily minute 1. Large values are cut to 59, 1440 or 23, and a negative hourly minute becomes
// 0, while a negative interval falls back to 10 and an interval of 0 is kept. Fractions round with
// halves going to the even neighbour (7.5 to 8, 6.5 to 6), and surrounding spaces are ignored.
TEST(CollectorSchedule, NumbersAreReadAsTheSettingsDialogStoresThem) {
  struct Case {
    // A plain function pointer lets one table hold all four readers.
    int32_t (*read)(const QString&);
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {CollectorSchedule::hourlyMinuteOf, "15", 15},      {CollectorSchedule::hourlyMinuteOf, "abc", 1},
      {CollectorSchedule::hourlyMinuteOf, "", 1},         {CollectorSchedule::hourlyMinuteOf, "75", 59},
      {CollectorSchedule::hourlyMinuteOf, "-3", 0},       {CollectorSchedule::hourlyMinuteOf, "7.5", 8},
      {CollectorSchedule::hourlyMinuteOf, " 6.5 ", 6},    {CollectorSchedule::minutelyMinutesOf, "5", 5},
      {CollectorSchedule::minutelyMinutesOf, "0", 0},     {CollectorSchedule::minutelyMinutesOf, "-5", 10},
      {CollectorSchedule::minutelyMinutesOf, "5000", 1440}, {CollectorSchedule::minutelyMinutesOf, "x", 10},
      {CollectorSchedule::dailyHourOf, "30", 23},         {CollectorSchedule::dailyHourOf, "abc", 0},
      {CollectorSchedule::dailyMinuteOf, "abc", 1},       {CollectorSchedule::dailyMinuteOf, "60", 59},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Levels are clamped to 0–9; empty or non-numeric text gives 0, and 2.5 drops to 2.
TEST(CollectorSchedule, VerbosityIsLimitedToTheLogLevels) {
  const std::pair<const char*, int16_t> cases[] = {{"4", 4}, {"-3", 0}, {"12", 9}, {"abc", 0}, {"", 0}, {"2.5", 2}};
  for (const auto& [text, level] : cases) {
    EXPECT_EQ(EffectiveCollectorVerbosity(QString::fromLatin1(text)), level) << text;
  }
}

}  // namespace
}  // namespace qor::test
