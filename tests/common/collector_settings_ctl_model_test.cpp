// The " General Settings" tab: what it shows from the configuration, what it stores on apply
// (limits, refused values, the folder rule, the schedule choice) and the log level taking effect.
#include <QFileInfo>

#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/collector_settings/common_collector_settings_ctl_model.h"
#include "foundation/host/common_collector_folder_not_found.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

using namespace CollectorKeys;
using test::ShownBox;
using Model = CommonCollectorSettingsCtlModel;

// The model is built on the fixture's shared context, so Load reads and Apply writes the same
// configuration that set and item reach. Its boxes land in presenter, and its log level goes to
// the fixture's log.
class SettingsCtl : public test::CollectorSettingsFixture {
 protected:
  SettingsCtl() {
    // Writable folders, so the folder rule stays quiet unless a case asks for it.
    set(QLatin1String(kXmlLiveFilePath), folder(QStringLiteral("live"), true));
    set(QLatin1String(kXmlHistoricalFilePath), folder(QStringLiteral("historical"), true));
  }
  // One model serves each whole test, so loop cases call Load to refresh its fields from the
  // configuration.
  Model model{context};
};

TEST_F(SettingsCtl, LoadShowsTheStoredValuesAndTheFallbacksForTextThatIsNoNumber) {
  struct Case {
    const char* key;
    QString stored;
    // A pointer to a member lets one loop check whichever field each case names.
    QString Model::*field;
    QString shown;
  };
  // Stored values show as they are: a daily hour of 30 is not limited, and paths keep their
  // spaces. Text that is no number shows a fallback: 90 days, hour 0, minute 1, interval 10. An
  // interval of -3 also shows 10, while 2000 shows 1440.
  const Case cases[] = {
      {kKeepXmlFilesFor, QStringLiteral("45"), &Model::txtKeepXMLFiles4Days, QStringLiteral("45")},
      {kKeepXmlFilesFor, QStringLiteral("abc"), &Model::txtKeepXMLFiles4Days, QStringLiteral("90")},
      {kScheduleDailyHour, QStringLiteral("30"), &Model::dayTimeHour, QStringLiteral("30")},
      {kScheduleDailyHour, QStringLiteral("x"), &Model::dayTimeHour, QStringLiteral("0")},
      {kScheduleDailyMinute, QString(), &Model::dayTimeMinutes, QStringLiteral("1")},
      {kScheduleHourlyMinute, QStringLiteral("y"), &Model::HourTimeMinutes, QStringLiteral("1")},
      {kScheduleMinutelyMinute, QStringLiteral("25"), &Model::MinutelyMinutes, QStringLiteral("25")},
      {kScheduleMinutelyMinute, QStringLiteral("-3"), &Model::MinutelyMinutes, QStringLiteral("10")},
      {kScheduleMinutelyMinute, QStringLiteral("2000"), &Model::MinutelyMinutes, QStringLiteral("1440")},
      {kScheduleMinutelyMinute, QStringLiteral("z"), &Model::MinutelyMinutes, QStringLiteral("10")},
      {kXmlLiveFilePath, QStringLiteral(" /data/live "), &Model::txtOutput, QStringLiteral(" /data/live ")},
      {kXmlHistoricalFilePath, QStringLiteral("/data/hist"), &Model::txtHistoricalOutput, QStringLiteral("/data/hist")},
  };
  // Each case sets only its own key on top of the earlier ones, and Load rereads every field.
  for (const Case& c : cases) {
    set(QLatin1String(c.key), c.stored);
    ASSERT_TRUE(model.Load());
    EXPECT_EQ(model.*c.field, c.shown) << c.key << " = " << c.stored.toStdString();
  }
  // No fallback on load raises a box.
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(SettingsCtl, LoadShowsTheCheckBoxesTheLogLevelAndTheSchedule) {
  set(QLatin1String(kUtcTime), QStringLiteral("YES"));
  set(QLatin1String(kShowDataViewer), QStringLiteral("yes"));  // only exactly "YES" checks
  set(QLatin1String(kCompressXml), QStringLiteral("NO"));
  set(QLatin1String(kEncryptXml), QStringLiteral("YES"));
  set(QLatin1String(kLogVerbosity), QStringLiteral("4"));
  ASSERT_TRUE(model.Load());
  EXPECT_TRUE(model.chkUTC);
  EXPECT_FALSE(model.chkDataViewer);
  EXPECT_FALSE(model.chkCompress);
  EXPECT_TRUE(model.chkEncrypt);
  EXPECT_EQ(model.cboLogLevel, 4);
  // The effective defaults: only the hourly schedule, and it is chosen.
  EXPECT_EQ(model.schedule, Model::Schedule::Hourly);
  EXPECT_FALSE(model.dailyEnabled());
  EXPECT_TRUE(model.hourlyEnabled());
  EXPECT_FALSE(model.minutelyEnabled());

  set(QLatin1String(kLogVerbosity), QStringLiteral("12"));
  set(QLatin1String(kScheduleDaily), QStringLiteral("YES"));
  set(QLatin1String(kEnableDailySchedule), QStringLiteral("YES"));
  ASSERT_TRUE(model.Load());
  // A stored verbosity of 12 shows as 9.
  EXPECT_EQ(model.cboLogLevel, 9);
  // Once the daily schedule and its enable flag both read YES, Load chooses Daily.
  EXPECT_EQ(model.schedule, Model::Schedule::Daily);
  EXPECT_TRUE(model.dailyEnabled());

  set(QLatin1String(kScheduleDaily), QStringLiteral("NO"));
  set(QLatin1String(kScheduleHourly), QStringLiteral("no"));
  ASSERT_TRUE(model.Load());
  // With neither the daily nor the hourly key reading exactly YES, Load falls back to Minutely.
  EXPECT_EQ(model.schedule, Model::Schedule::Minutely);
}

TEST_F(SettingsCtl, NumbersAreLimitedAndTextThatIsNoNumberKeepsThePreviousValue) {
  struct Case {
    const char* key;
    QString Model::*field;
    QString entered;
    QString stored;  // also what the field shows afterwards
    bool refused;
  };
  // Retention runs 7 to 1000 and turns text that is no number into 90. Hours run 0 to 23 and
  // minutes 0 to 59. Decimals are cut toward zero, so 2.5 gives 2 and -0.4 gives 0, and 1e9 counts
  // as a number. The interval is capped at 1440, but -5 gives 10. Text that is no number in the
  // schedule fields is refused and keeps 7.
  const Case cases[] = {
      {kKeepXmlFilesFor, &Model::txtKeepXMLFiles4Days, QStringLiteral("0"), QStringLiteral("7"), false},
      {kKeepXmlFilesFor, &Model::txtKeepXMLFiles4Days, QStringLiteral(" 45 "), QStringLiteral("45"), false},
      {kKeepXmlFilesFor, &Model::txtKeepXMLFiles4Days, QStringLiteral("1001"), QStringLiteral("1000"), false},
      {kKeepXmlFilesFor, &Model::txtKeepXMLFiles4Days, QStringLiteral("99999999999"), QStringLiteral("1000"), false},
      // Retention has no message: text that is no number stores the default.
      {kKeepXmlFilesFor, &Model::txtKeepXMLFiles4Days, QStringLiteral("abc"), QStringLiteral("90"), false},
      {kScheduleDailyHour, &Model::dayTimeHour, QStringLiteral("-1"), QStringLiteral("0"), false},
      {kScheduleDailyHour, &Model::dayTimeHour, QStringLiteral("24"), QStringLiteral("23"), false},
      {kScheduleDailyHour, &Model::dayTimeHour, QStringLiteral("2.5"), QStringLiteral("2"), false},
      {kScheduleDailyHour, &Model::dayTimeHour, QStringLiteral("1e9"), QStringLiteral("23"), false},
      {kScheduleDailyMinute, &Model::dayTimeMinutes, QStringLiteral("60"), QStringLiteral("59"), false},
      {kScheduleDailyMinute, &Model::dayTimeMinutes, QStringLiteral("-7"), QStringLiteral("0"), false},
      {kScheduleHourlyMinute, &Model::HourTimeMinutes, QStringLiteral("0"), QStringLiteral("0"), false},
      {kScheduleHourlyMinute, &Model::HourTimeMinutes, QStringLiteral("75"), QStringLiteral("59"), false},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("-5"), QStringLiteral("10"), false},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("0"), QStringLiteral("0"), false},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("-0.4"), QStringLiteral("0"), false},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("1440"), QStringLiteral("1440"), false},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("5000"), QStringLiteral("1440"), false},
      {kScheduleDailyHour, &Model::dayTimeHour, QStringLiteral("abc"), QStringLiteral("7"), true},
      {kScheduleDailyMinute, &Model::dayTimeMinutes, QString(), QStringLiteral("7"), true},
      {kScheduleHourlyMinute, &Model::HourTimeMinutes, QStringLiteral("12:30"), QStringLiteral("7"), true},
      {kScheduleMinutelyMinute, &Model::MinutelyMinutes, QStringLiteral("1,000"), QStringLiteral("7"), true},
  };
  for (const Case& c : cases) {
    const QString key = QLatin1String(c.key);
    // The previous value of 7 is set after Load, so Apply's result shows whether the entered text
    // replaced it.
    ASSERT_TRUE(model.Load());
    set(key, QStringLiteral("7"));  // the previous value
    // Boxes are cleared so each case sees only what its own Apply showed.
    presenter.boxes.clear();
    model.*c.field = c.entered;
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(item(key), c.stored) << c.key << " <- " << c.entered.toStdString();
    // A refused field is also reset to the stored value rather than left holding the entered text.
    EXPECT_EQ(model.*c.field, c.stored) << c.key << " <- " << c.entered.toStdString();
    // A refused entry shows exactly one validation box naming its key; a limited entry shows none.
    const QList<ShownBox> expected = c.refused ? QList<ShownBox>{test::ValidationFailed(key)} : QList<ShownBox>{};
    EXPECT_EQ(presenter.boxes, expected) << c.key << " <- " << c.entered.toStdString();
  }
}

TEST_F(SettingsCtl, ApplyStoresTheCheckBoxesTheScheduleChoiceAndGivesTheLogLevelToTheLogger) {
  ASSERT_TRUE(model.Load());
  model.chkUTC = true;
  model.chkDataViewer = false;
  model.chkCompress = true;
  model.chkEncrypt = false;
  model.cboLogLevel = 4;
  // Each schedule choice must write YES to its own key and NO to the other two.
  struct Case {
    Model::Schedule schedule;
    const char *daily, *hourly, *minutely;
  };
  const Case cases[] = {{Model::Schedule::Daily, "YES", "NO", "NO"},
                        {Model::Schedule::Hourly, "NO", "YES", "NO"},
                        {Model::Schedule::Minutely, "NO", "NO", "YES"}};
  for (const Case& c : cases) {
    model.schedule = c.schedule;
    // Every Apply writes all three schedule keys, so the YES left by the previous case is
    // replaced.
    ASSERT_TRUE(model.Apply());
    EXPECT_EQ(item(QLatin1String(kScheduleDaily)), QLatin1String(c.daily));
    EXPECT_EQ(item(QLatin1String(kScheduleHourly)), QLatin1String(c.hourly));
    EXPECT_EQ(item(QLatin1String(kScheduleMinutely)), QLatin1String(c.minutely));
  }
  EXPECT_EQ(item(QLatin1String(kUtcTime)), QStringLiteral("YES"));
  EXPECT_EQ(item(QLatin1String(kShowDataViewer)), QStringLiteral("NO"));
  EXPECT_EQ(item(QLatin1String(kCompressXml)), QStringLiteral("YES"));
  EXPECT_EQ(item(QLatin1String(kEncryptXml)), QStringLiteral("NO"));
  EXPECT_EQ(item(QLatin1String(kLogVerbosity)), QStringLiteral("4"));
  // Apply also gives the stored level to the logger that the context names.
  EXPECT_EQ(log.verbosity(), 4);
}

TEST_F(SettingsCtl, TheImporterKeepsItsOwnLogLevel) {
  // With no logger in the context, the level is only stored.
  context.collectorLogger = nullptr;
  Model importerModel(context);
  ASSERT_TRUE(importerModel.Load());
  importerModel.cboLogLevel = 2;
  ASSERT_TRUE(importerModel.Apply());
  EXPECT_EQ(item(QLatin1String(kLogVerbosity)), QStringLiteral("2"));
  // The logger keeps the 9 it had before, although 2 was stored.
  EXPECT_EQ(log.verbosity(), 9);
}

TEST_F(SettingsCtl, FolderRule) {
  const QString live = folder(QStringLiteral("live"), false);
  const QString historical = folder(QStringLiteral("historical"), false);
  const QString missingLive = folder(QStringLiteral("new/live"), false);
  const QString missingHistorical = folder(QStringLiteral("new/historical"), false);
  const QString blankMessage = QStringLiteral("The live data folder path must not be blank");
  // The question a missing folder raises, as a Yes/No box.
  auto question = [](const QString& f) {
    return ShownBox{QStringLiteral("The folder '") + f +
                        QStringLiteral("' does not exist. Would you like this folder created for you?"),
                    MsgBox::kYesNo | MsgBox::kQuestion, QString()};
  };
  struct Case {
    const char* what;
    QString liveField, historicalField;
    QList<int> answers;
    QString liveStored, historicalStored;
    QList<ShownBox> boxes;
    bool created;
  };
  // Folders are stored trimmed. A blank live field keeps the stored path and shows a box, while a
  // blank historical field keeps its path with no box. A missing folder raises a question, live
  // first, and is stored whichever answer is given; it is created only on Yes.
  const Case cases[] = {
      {"writable folders are stored trimmed", QStringLiteral("  ") + live + QStringLiteral(" "), historical, {},
       live, historical, {}, false},
      {"a blank live folder keeps the stored one", QStringLiteral("   "), historical, {},
       QStringLiteral("/stored/live"), historical, {{blankMessage, MsgBox::kOkOnly, QString()}}, false},
      {"a blank historical folder keeps the stored one quietly", live, QString(), {},
       live, QStringLiteral("/stored/historical"), {}, false},
      {"missing folders are created when the user agrees", missingLive + QStringLiteral(" "), missingHistorical,
       {MsgBox::kYes, MsgBox::kYes}, missingLive, missingHistorical,
       {question(missingLive), question(missingHistorical)}, true},
      {"missing folders are stored even when declined", missingLive, missingHistorical,
       {MsgBox::kNo, MsgBox::kNo}, missingLive, missingHistorical,
       {question(missingLive), question(missingHistorical)}, false},
  };
  for (const Case& c : cases) {
    // Deleting new makes both missing folders absent again at the start of each case.
    QDir(dir.filePath(QStringLiteral("new"))).removeRecursively();
    ASSERT_TRUE(model.Load());
    set(QLatin1String(kXmlLiveFilePath), QStringLiteral("/stored/live"));
    set(QLatin1String(kXmlHistoricalFilePath), QStringLiteral("/stored/historical"));
    presenter.boxes.clear();
    // Answers are handed out in order to the questions, the live folder's first.
    presenter.answers = c.answers;
    model.txtOutput = c.liveField;
    model.txtHistoricalOutput = c.historicalField;
    ASSERT_TRUE(model.Apply()) << c.what;
    EXPECT_EQ(item(QLatin1String(kXmlLiveFilePath)), c.liveStored) << c.what;
    EXPECT_EQ(item(QLatin1String(kXmlHistoricalFilePath)), c.historicalStored) << c.what;
    EXPECT_EQ(presenter.boxes, c.boxes) << c.what;
    EXPECT_EQ(QFileInfo(missingLive).isDir(), c.created) << c.what;
    EXPECT_EQ(QFileInfo(missingHistorical).isDir(), c.created) << c.what;
  }
  // The blank live path is also written to the log as an error.
  EXPECT_TRUE(logged(QStringLiteral("ERROR: Path must not be blank")));
}

TEST_F(SettingsCtl, AWindowShowsItsOwnFolderDialog) {
  const QString missing = folder(QStringLiteral("plant/live"), false);
  QStringList asked;
  // A window's dialog replaces the question box. It receives the missing folder, and calling Yes
  // on it creates that folder.
  model.setFolderCreationDialog([&](CommonCollectorFolderNotFound& dialog) {
    asked << dialog.folder();
    dialog.Yes();
  });
  ASSERT_TRUE(model.Load());
  model.txtOutput = missing;
  ASSERT_TRUE(model.Apply());
  EXPECT_EQ(asked, QStringList{missing});
  EXPECT_TRUE(QFileInfo(missing).isDir());
  EXPECT_EQ(item(QLatin1String(kXmlLiveFilePath)), missing);
  // No box is shown, because the dialog took the question's place.
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

TEST_F(SettingsCtl, AConfigurationWithoutTheCollectorKeysIsReported) {
  QorConfiguration bare;
  // Same as the fixture's context, but over a configuration holding none of the collector keys.
  CollectorSettingsContext bareContext{bare, msgBox, utilities, dir.path(), QStringLiteral("52904"), &log};
  Model bareModel(bareContext);
  EXPECT_FALSE(bareModel.Load());
  // Load fails and shows its refresh message; Apply then refuses too.
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Failed to refresh UI from CONFIG")});
  EXPECT_FALSE(bareModel.Apply());
}

TEST_F(SettingsCtl, BrowsingForAFolderFillsTheField) {
  CommonCollectorFileBrowserModel browser(msgBox);
  ASSERT_TRUE(model.Load());
  const QString chosen = folder(QStringLiteral("chosen"), true);

  // PrepareBrowser sets the caption for the chosen folder field, offers *.* and *.xml, and opens
  // at that field's path.
  model.PrepareBrowser(Model::OutputFolder::Historical, browser);
  EXPECT_EQ(browser.caption, QStringLiteral("Select the Historical Data Directory"));
  EXPECT_EQ(browser.fileTypes(), (QStringList{QStringLiteral("*.*"), QStringLiteral("*.xml")}));
  EXPECT_EQ(browser.OldFolder, model.txtHistoricalOutput);
  browser.Open();
  ASSERT_TRUE(browser.ChangeFolder(chosen));
  // Cancel leaves the field untouched even though the browser moved to chosen.
  browser.Cancel();
  const QString before = model.txtHistoricalOutput;
  model.TakeBrowserResult(Model::OutputFolder::Historical, browser);
  EXPECT_EQ(model.txtHistoricalOutput, before);

  model.PrepareBrowser(Model::OutputFolder::Live, browser);
  EXPECT_EQ(browser.caption, QStringLiteral("Select the Live Data Directory"));
  browser.Open();
  ASSERT_TRUE(browser.ChangeFolder(chosen));
  browser.Save();
  // After Save, the chosen folder fills the live field.
  model.TakeBrowserResult(Model::OutputFolder::Live, browser);
  EXPECT_EQ(model.txtOutput, chosen);
}

}  // namespace
}  // namespace qor
