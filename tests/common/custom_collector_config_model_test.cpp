// The collector configuration dialog over a real embedded datalog: opening lists the datalog's tags
// and the configured ones, the connection test uses the fields as edited, apply stores all three
// tabs, save goes through the program's save action.
#include <QDir>

#include "common/collector_settings/custom_collector_config_model.h"
#include "foundation/datalog/db_reader.h"
#include "foundation/db/connection_settings.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "tests/common/collector_settings_fixture.h"

namespace qor {
namespace {

// Collector configuration dialog tests, run over a SQLite datalog and a connection that points at
// it.
class CollectorConfig : public test::CollectorSettingsFixture {
 protected:
  // Each step is asserted, so a failed provisioning or insert ends the test before its body runs.
  void SetUp() override {
    datalogFolder = folder(QStringLiteral("datalog"), true);
    db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
    ASSERT_TRUE(provisioner.createSqliteDatalog(datalogFolder + QStringLiteral("/RSLinx.sqlite")))
        << provisioner.lastError().text().toStdString();
    // pointAtDatalog later stores the same provider, folder and catalog that this direct
    // connection uses.
    db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx").arg(datalogFolder));
    ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    const QStringList names{QStringLiteral("Pump1\\Flow"), QStringLiteral("Batch\\State"), QStringLiteral("Tank2\\Level"),
                            QStringLiteral("Spare")};
    // TagIndex runs from 1 to 4, so Batch\\State gets index 2, which the StringTable row below
    // refers to.
    for (int i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"), {i + 1, names[i]}));
    }
    // Only Batch\\State has a row. Even so, the datalog lists it under StringTable while
    // Tank2\\Level, which has no row, appears under FloatTable.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO StringTable (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                         "VALUES ('2026-03-05 07:00:00', 0, 2, 'RUNNING', ' ', ' ')")));
    pointAtDatalog(datalogFolder);
    set(QStringLiteral("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH"), folder(QStringLiteral("live"), true));
    set(QStringLiteral("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH"), folder(QStringLiteral("historical"), true));
    // The tags are stored StringTable first, while the dialog is expected to show them sorted.
    storeTags({QStringLiteral("[StringTable].Batch\\State"), QStringLiteral("[FloatTable].Pump1\\Flow")});
  }

  // Other tests call this again to aim the three connection keys at a folder that does not exist.
  void pointAtDatalog(const QString& dataSource) {
    set(QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER"), QStringLiteral("SQLite"));
    set(QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE"), dataSource);
    set(QStringLiteral("M52904\\CSR_CONNECTION_CATALOG"), QStringLiteral("RSLinx"));
  }
  // TAGCOUNT comes first, then TAG1 to TAGn, numbered from 1. Two tags give TAGCOUNT "2" plus TAG1
  // and TAG2.
  void storeTags(const QStringList& tags) {
    set(QStringLiteral("M52904\\TAGCOUNT"), QString::number(tags.size()));
    for (int i = 0; i < tags.size(); ++i) set(QStringLiteral("M52904\\TAG%1").arg(i + 1), tags[i]);
  }
  // The datalog's tags in the order it returns them.
  QStringList datalogTags() {
    // The expected list comes from the reader directly, independent of the model. The timeouts are
    // 15 and 30 seconds.
    DBReader reader(nullptr, {}, QStringLiteral("52904"));
    EXPECT_TRUE(reader.InitConnection(db::ConnectionSettings{.databaseType = 1,
                                                             .provider = QStringLiteral("SQLite"),
                                                             .dataSource = datalogFolder,
                                                             .catalog = QStringLiteral("RSLinx"),
                                                             .connectionTimeoutSeconds = 15,
                                                             .commandTimeoutSeconds = 30}));
    QStringList tags;
    // InitConnection is checked with EXPECT, so a failure is recorded but the list, possibly
    // empty, is still returned.
    reader.GetAllTags(tags);
    reader.DestroyConnection();
    return tags;
  }

  QString datalogFolder;
};

TEST_F(CollectorConfig, OpeningListsTheDatalogTagsInItsOrderAndTheConfiguredTagsSorted) {
  CustomCollectorConfigModel model(context);
  EXPECT_TRUE(model.Open());
  const QStringList expected = datalogTags();
  ASSERT_EQ(expected.size(), 4);
  EXPECT_TRUE(expected.contains(QStringLiteral("[StringTable].Batch\\State")));
  EXPECT_TRUE(expected.contains(QStringLiteral("[FloatTable].Tank2\\Level")));
  // The model keeps the reader's order unchanged. The first available tag starts out selected.
  EXPECT_EQ(model.tags.allTags(), expected);
  EXPECT_EQ(model.tags.allTagsLabel(), QStringLiteral("All Available Tags (4)"));
  EXPECT_EQ(model.tags.selectedAll(), QList<int>{0});
  // The configured tags come out sorted, FloatTable before StringTable, which reverses the order
  // they were stored in.
  EXPECT_EQ(model.tags.filterTags(), (QStringList{QStringLiteral("[FloatTable].Pump1\\Flow"),
                                                  QStringLiteral("[StringTable].Batch\\State")}));
  EXPECT_EQ(model.connection.provider, QStringLiteral("SQLite"));
  // This fixture stores no schedule key, so the declared settings give Hourly.
  EXPECT_EQ(model.settings.schedule, CommonCollectorSettingsCtlModel::Schedule::Hourly);
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

// A failed connection is reported only to the log and the activity lines, never in a box. The
// configured tags are still listed.
TEST_F(CollectorConfig, AnUnreachableDatalogLeavesTheAvailableListEmpty) {
  pointAtDatalog(dir.filePath(QStringLiteral("nowhere")));
  CustomCollectorConfigModel model(context);
  model.Open();
  EXPECT_TRUE(model.tags.allTags().isEmpty());
  EXPECT_EQ(model.tags.filterTags().size(), 2);
  const QStringList lines = logLines();
  // The log holds the failure line, followed by a non-empty line giving the reason.
  const auto at = lines.indexOf(QStringLiteral("Connection to Database Failed"));
  ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
  ASSERT_LT(at + 1, lines.size());
  EXPECT_FALSE(lines[at + 1].isEmpty());  // why, on the line after
  ASSERT_FALSE(activity.isEmpty());
  EXPECT_TRUE(activity.last().startsWith(QStringLiteral("ERROR: Not able to connect to database: ")));
  EXPECT_TRUE(presenter.boxes.isEmpty());
}

// TestConnection reads the edited fields rather than the stored keys. The trailing spaces added to
// the datasource do not stop the connection from succeeding.
TEST_F(CollectorConfig, TestConnectionUsesTheFieldsAsEdited) {
  pointAtDatalog(dir.filePath(QStringLiteral("nowhere")));
  CustomCollectorConfigModel model(context);
  model.Open();

  EXPECT_FALSE(model.TestConnection());
  model.connection.datasource = datalogFolder + QStringLiteral("  ");
  EXPECT_TRUE(model.TestConnection());
  EXPECT_EQ(presenter.boxes,
            (QList<test::ShownBox>{{QStringLiteral("Connection to database failed"), MsgBox::kExclamation, QString()},
                                   {QStringLiteral("Connection to database was successful."), MsgBox::kInformation,
                                    QStringLiteral("Connection successful")}}));
  // Testing stores nothing.
  EXPECT_EQ(item(QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE")), dir.filePath(QStringLiteral("nowhere")));

  // The refresh button lists the tags of the datalog the fields now name.
  model.RefreshSettingsAndTags();
  // The stored datasource still names the missing folder, so four tags here show that the refresh
  // also used the edited field.
  EXPECT_EQ(model.tags.allTags().size(), 4);
}

// Check trims the catalog. It replaces the non-numeric timeout with 15 and shows a validation box,
// and turns the minutely minutes of "-5" into 10 without any box.
TEST_F(CollectorConfig, CheckAppliesAllThreeTabsWithoutWritingTheFile) {
  CustomCollectorConfigModel model(context);
  ASSERT_TRUE(model.Open());
  model.connection.txtCatalog = QStringLiteral(" RSLinx ");
  model.connection.connection_timeout = QStringLiteral("abc");
  model.settings.MinutelyMinutes = QStringLiteral("-5");
  model.settings.schedule = CommonCollectorSettingsCtlModel::Schedule::Minutely;
  // indexOf returns qsizetype, so it is cast to int for the selection list.
  model.tags.setSelectedAll({static_cast<int>(model.tags.allTags().indexOf(QStringLiteral("[FloatTable].Tank2\\Level")))});
  ASSERT_TRUE(model.tags.AddSelected());

  EXPECT_TRUE(model.Check());
  EXPECT_EQ(item(QStringLiteral("M52904\\CSR_CONNECTION_CATALOG")), QStringLiteral("RSLinx"));
  EXPECT_EQ(item(QStringLiteral("M52904\\CSR_CONNECTION_TIMEOUT")), QStringLiteral("15"));
  EXPECT_EQ(item(QStringLiteral("COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY_MINUTE")),
            QStringLiteral("10"));
  EXPECT_EQ(item(QStringLiteral("COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY")),
            QStringLiteral("YES"));
  // Adding Tank2 makes three tags, stored sorted as Pump1, Tank2, Batch, which puts Tank2 at TAG2.
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("3"));
  EXPECT_EQ(item(QStringLiteral("M52904\\TAG2")), QStringLiteral("[FloatTable].Tank2\\Level"));
  EXPECT_EQ(presenter.boxes,
            QList<test::ShownBox>{test::ValidationFailed(QStringLiteral("M52904\\CSR_CONNECTION_TIMEOUT"))});
  EXPECT_FALSE(QFile::exists(config.path()));
  // This model was built without a save action, so saving is not offered.
  EXPECT_FALSE(model.saveAvailable());
}

TEST_F(CollectorConfig, SaveAppliesThenSavesThroughTheProgram) {
  bool saveSucceeds = true;
  int saves = 0;
  // The action counts its calls, and while saveSucceeds is false it fails without writing the
  // file.
  CustomCollectorConfigModel model(context, [&] {
    ++saves;
    return saveSucceeds && config.SaveConfig();
  });
  ASSERT_TRUE(model.Open());
  EXPECT_TRUE(model.saveAvailable());
  // With the configured tags removed, the reread shows TAGCOUNT at 0 and the previously stored
  // TAG1 cleared.
  model.tags.RemoveAll();
  EXPECT_TRUE(model.Save());
  EXPECT_EQ(presenter.prompts(), QStringList{QStringLiteral("Saved successfully")});

  QorConfiguration reread(QStringLiteral("0123456789"));
  reread.setPath(config.path());
  // The reread store declares the same keys as the fixture, so ReadConfig can load them.
  DefineCommonCollectorSettings(reread, dir.path());
  DefineCustomCollectorSettings(reread);
  ASSERT_TRUE(reread.ReadConfig());
  EXPECT_EQ(reread.item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("0"));
  EXPECT_EQ(reread.item(QStringLiteral("M52904\\TAG1")), QString());
  EXPECT_EQ(reread.item(QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER")), QStringLiteral("SQLite"));

  presenter.boxes.clear();
  saveSucceeds = false;
  // The action is still called, which makes two calls, and its failure replaces the saved box.
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter.boxes, (QList<test::ShownBox>{{QStringLiteral("Unable to save configuration"),
                                                     MsgBox::kExclamation, QString()}}));
  EXPECT_EQ(saves, 2);
}

TEST_F(CollectorConfig, AConfigurationWithoutTheCollectorKeysCannotBeAppliedOrSaved) {
  QorConfiguration bare;
  // This context matches the fixture's except for the store, which has no keys declared.
  CollectorSettingsContext bareContext{bare, msgBox, utilities, dir.path(), QStringLiteral("52904"), &log};
  int saves = 0;
  CustomCollectorConfigModel model(bareContext, [&] { return ++saves > 0; });
  EXPECT_FALSE(model.Open());
  EXPECT_TRUE(logged(QStringLiteral("Refresh form: Custom Configuration: 10781 - Key does not exist in TreeHash "
                                    "(KB10781): M52904\\CSR_CONNECTION_DATASOURCE")));
  presenter.boxes.clear();
  EXPECT_FALSE(model.Check());
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(presenter.prompts(),
            (QStringList{QStringLiteral("Unable to apply settings"), QStringLiteral("Unable to apply settings")}));
  // The action was never called, so Save stops once applying fails.
  EXPECT_EQ(saves, 0);
}

// A TAGCOUNT that is not a number makes Open fail, yet the four datalog tags are still listed.
// Check afterwards leaves TAGCOUNT and TAG1 as they were stored.
TEST_F(CollectorConfig, ATagCountThatIsNoNumberKeepsTheStoredTags) {
  set(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("many"));
  CustomCollectorConfigModel model(context);
  EXPECT_FALSE(model.Open());
  EXPECT_TRUE(logged(QStringLiteral("ERROR: DisplayTagPicker() 13 - Type mismatch: M52904\\TAGCOUNT 'many' is not a "
                                    "number; the configured tags are kept as stored")));
  EXPECT_EQ(model.tags.allTags().size(), 4);
  EXPECT_TRUE(model.Check());
  EXPECT_EQ(item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("many"));
  EXPECT_EQ(item(QStringLiteral("M52904\\TAG1")), QStringLiteral("[StringTable].Batch\\State"));
}

TEST_F(CollectorConfig, HelpTopicsFollowTheTab) {
  // Tab 0 has its own help topic; tabs 1 and 2 share one.
  EXPECT_EQ(CustomCollectorConfigModel::HelpTopic(0), QStringLiteral("12422"));
  EXPECT_EQ(CustomCollectorConfigModel::HelpTopic(1), QStringLiteral("12503"));
  EXPECT_EQ(CustomCollectorConfigModel::HelpTopic(2), QStringLiteral("12503"));
}

}  // namespace
}  // namespace qor
