/*
 * Tests the schedule settings model on the fixture's configuration. Load copies the
 * automated-import keys into text and flag fields. ApplyScheduleSettings validates and clamps the
 * fields, then writes them back to both the keys and the fields. Save applies and then writes the
 * file. Invalid input is reported through the presenter's boxes, which the tests count.
 */
#include "importer/dialogs/schedule_settings_model.h"

#include "tests/importer_core/core_fixture.h"

namespace qor {
namespace {

class ScheduleSettingsModelTest : public CoreFixture {
 protected:
  // Declares the keys, reads the configuration and loads the model in that order, so each test
  // starts from the loaded defaults.
  ScheduleSettingsModelTest() : model(program) {
    DeclareAll();
    EXPECT_TRUE(config.ReadConfig());
    EXPECT_TRUE(model.Load());
  }
  // Prefixes the automated-import section, so cases can name keys relative to it.
  QString Item(const char* key) const { return config.item(QString("OPTIONS\\AUTOMATED_IMPORT\\") + key); }

  ScheduleSettingsModel model;
};

TEST_F(ScheduleSettingsModelTest, LoadFillsTheFieldsFromTheKeys) {
  EXPECT_EQ(model.schedule, ScheduleSettingsModel::Schedule::Daily);
  EXPECT_EQ(model.dayTimeHour, "0");
  EXPECT_EQ(model.dayTimeMinutes, "1");
  EXPECT_EQ(model.HourTimeMinutes, "1");
  EXPECT_EQ(model.MinutelyMinutes, "10");
  EXPECT_EQ(model.txtTimeShift, "0");
  EXPECT_EQ(model.dtStart, DateTime::of(2026, 3, 4));
  EXPECT_TRUE(model.optCalcAll);
  EXPECT_TRUE(model.modeReal);

  // With daily off and hourly YES the model shows hourly; with hourly also "no" it shows
  // every-N-minutes. A lower-case "yes" for the calc request leaves optCalcAll false, so that flag
  // only accepts the exact upper-case word.
  config.setItem("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "NO");
  config.setItem("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "YES");
  config.setItem("OPTIONS\\AUTOMATED_IMPORT\\SUBMIT_CALC_REQUEST", "yes");
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.schedule, ScheduleSettingsModel::Schedule::Hourly);
  EXPECT_FALSE(model.optCalcAll);
  config.setItem("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "no");
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.schedule, ScheduleSettingsModel::Schedule::EveryNMinutes);

  // A start date that cannot be parsed makes Load fail with one box.
  config.setItem("OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", "someday");
  EXPECT_FALSE(model.Load());
  ASSERT_EQ(presenter.boxes.size(), 1u);
  EXPECT_EQ(presenter.boxes[0].prompt, "Failed to refresh UI from CONFIG");
}

// Each case reloads, types one field and applies. The clamps are: daily hour 0..23, daily and
// hourly minutes 0..59, every-N-minutes up to 1440, and time shift ±14400. Fractions are truncated
// ("12.5" gives 12) and surrounding spaces are ignored. A negative every-N-minutes value gives 10,
// while 0 itself is kept.
TEST_F(ScheduleSettingsModelTest, NumbersAreLimitedToTheirRanges) {
  struct Case {
    // A pointer to member lets one table drive any of the text fields.
    QString ScheduleSettingsModel::*field;
    const char* key;
    const char* entered;
    const char* stored;
  } cases[] = {
      {&ScheduleSettingsModel::dayTimeHour, "SCHEDULE\\DAILY_HOUR", "30", "23"},
      {&ScheduleSettingsModel::dayTimeHour, "SCHEDULE\\DAILY_HOUR", "24", "23"},
      {&ScheduleSettingsModel::dayTimeHour, "SCHEDULE\\DAILY_HOUR", "-1", "0"},
      {&ScheduleSettingsModel::dayTimeHour, "SCHEDULE\\DAILY_HOUR", " 7 ", "7"},
      {&ScheduleSettingsModel::dayTimeMinutes, "SCHEDULE\\DAILY_MINUTE", "60", "59"},
      {&ScheduleSettingsModel::dayTimeMinutes, "SCHEDULE\\DAILY_MINUTE", "-5", "0"},
      {&ScheduleSettingsModel::HourTimeMinutes, "SCHEDULE\\HOURLY_MINUTE", "75", "59"},
      {&ScheduleSettingsModel::HourTimeMinutes, "SCHEDULE\\HOURLY_MINUTE", "12.5", "12"},
      {&ScheduleSettingsModel::MinutelyMinutes, "SCHEDULE\\MINUTELY_MINUTE", "-3", "10"},
      {&ScheduleSettingsModel::MinutelyMinutes, "SCHEDULE\\MINUTELY_MINUTE", "5000", "1440"},
      {&ScheduleSettingsModel::MinutelyMinutes, "SCHEDULE\\MINUTELY_MINUTE", "1441", "1440"},
      {&ScheduleSettingsModel::MinutelyMinutes, "SCHEDULE\\MINUTELY_MINUTE", "0", "0"},
      {&ScheduleSettingsModel::txtTimeShift, "STARTDATE_SHIFT_MINUTE", "20000", "14400"},
      {&ScheduleSettingsModel::txtTimeShift, "STARTDATE_SHIFT_MINUTE", "-20000", "-14400"},
      {&ScheduleSettingsModel::txtTimeShift, "STARTDATE_SHIFT_MINUTE", "-60", "-60"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.entered);
    ASSERT_TRUE(model.Load());
    model.*(c.field) = c.entered;
    ASSERT_TRUE(model.ApplyScheduleSettings());
    EXPECT_EQ(Item(c.key), c.stored);
    // The field is rewritten with the stored value, so the dialog shows what was actually kept.
    EXPECT_EQ(model.*(c.field), c.stored);
  }
  EXPECT_TRUE(presenter.boxes.empty());
}

// Apply carries on past invalid fields. Each non-numeric or empty entry gets its own box, in field
// order, and keeps the key's previous value, while valid fields are still stored.
TEST_F(ScheduleSettingsModelTest, ANonNumericFieldKeepsThePreviousValue) {
  model.dayTimeHour = "5";
  model.HourTimeMinutes = "abc";
  model.txtTimeShift = "";
  ASSERT_TRUE(model.ApplyScheduleSettings());
  EXPECT_EQ(Item("SCHEDULE\\DAILY_HOUR"), "5");  // validated on its own
  EXPECT_EQ(Item("SCHEDULE\\HOURLY_MINUTE"), "1");
  EXPECT_EQ(model.HourTimeMinutes, "1");
  EXPECT_EQ(model.txtTimeShift, "0");
  ASSERT_EQ(presenter.boxes.size(), 2u);
  EXPECT_EQ(presenter.boxes[0].prompt,
            "Invalid value provided for 'OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE'. Will use previous value.");
  EXPECT_EQ(presenter.boxes[0].title, "Validation failed");
  EXPECT_EQ(presenter.boxes[1].prompt,
            "Invalid value provided for 'OPTIONS\\AUTOMATED_IMPORT\\STARTDATE_SHIFT_MINUTE'. Will use previous value.");
}

// Exactly one of the three schedule flags becomes YES, the one matching the chosen schedule.
TEST_F(ScheduleSettingsModelTest, OptionsAndDateAreStored) {
  struct Case {
    ScheduleSettingsModel::Schedule schedule;
    const char *daily, *hourly, *minutely;
  } cases[] = {{ScheduleSettingsModel::Schedule::Daily, "YES", "NO", "NO"},
               {ScheduleSettingsModel::Schedule::Hourly, "NO", "YES", "NO"},
               {ScheduleSettingsModel::Schedule::EveryNMinutes, "NO", "NO", "YES"}};
  for (const auto& c : cases) {
    model.schedule = c.schedule;
    ASSERT_TRUE(model.ApplyScheduleSettings());
    EXPECT_EQ(Item("SCHEDULE\\DAILY"), c.daily);
    EXPECT_EQ(Item("SCHEDULE\\HOURLY"), c.hourly);
    EXPECT_EQ(Item("SCHEDULE\\MINUTELY"), c.minutely);
  }
  model.optCalcAll = false;
  model.modeReal = false;
  model.dtStart = DateTime::of(2026, 2, 28, 6, 30, 15);
  ASSERT_TRUE(model.ApplyScheduleSettings());
  EXPECT_EQ(Item("SUBMIT_CALC_REQUEST"), "NO");
  EXPECT_EQ(Item("REAL_OPERATION_MODE"), "NO");
  // The start date is stored as month-day-year, then hours, minutes and seconds.
  EXPECT_EQ(Item("DEFAULT_LAST_RUN"), "02-28-2026 06:30:15");
}

TEST_F(ScheduleSettingsModelTest, SaveAppliesAndSavesWithItsMessages) {
  model.MinutelyMinutes = "15";
  ASSERT_TRUE(model.Save());
  ASSERT_EQ(presenter.boxes.size(), 1u);
  EXPECT_EQ(presenter.boxes[0].prompt, "Saved successfully");
  EXPECT_EQ(presenter.boxes[0].buttons, MsgBox::kInformation);
  // A separate configuration, declared and read from the same path, shows that the value reached
  // the file and not only memory.
  QorConfiguration reread(QStringLiteral("0123456789"));
  DefineAllImporterKeys(reread, clock.now(), dir.path());
  reread.setPath(ConfigPath());
  ASSERT_TRUE(reread.ReadConfig());
  EXPECT_EQ(reread.item("OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE"), "15");

  config.setItem("OPTIONS\\PASSWORD_PROTECT_CONFIG", "YES");  // nobody can give the password here
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter.boxes.back().prompt, "Unable to save configuration");
  // Check is still expected to succeed on the protected configuration, even though Save could not
  // write.
  EXPECT_TRUE(model.Check());
}

}  // namespace
}  // namespace qor
