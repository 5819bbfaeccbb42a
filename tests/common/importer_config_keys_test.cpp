/*
 * These tests cover the key declarations shared by the importer and the collector. They check each
 * default, the order of the declaration tables, and that an earlier declaration or a value read
 * from the file wins over a later default. They also test the helpers that read flags, the
 * collector key root and the designated interface id from configuration text. Each TEST_F gets a
 * fresh temporary folder, log and store at the fixture clock's time; DeclareAll declares every key
 * against that time and folder.
 */
#include "common/importer_config_keys.h"

#include "common/collector_config_keys.h"
#include "common/config_flags.h"
#include "common/interface_id.h"
#include "tests/common/config_keys_fixture.h"

namespace qor {
namespace {

// The empty subclass only gives the fixture its own test suite name.
class ImporterConfigKeysTest : public ConfigKeysFixture {};

// Paths are expected under the temporary folder. DEFAULT_LAST_RUN is midnight of the day before
// the clock. FIX_STARTDATE is one day before the clock and FIX_ENDDATE is the clock's own time,
// both written month first.
TEST_F(ImporterConfigKeysTest, EveryKeyIsDeclaredWithItsDefault) {
  DeclareAll();
  const QString folder = dir.path();
  struct Case {
    const char* key;
    QString value;
  } cases[] = {
      {"OPTIONS", ""},
      {"OPTIONS\\INSTANCE_SERVICE_NAME", "Zintra_M30871_Interface"},
      {"OPTIONS\\REFRESH_STATUS_SECONDS", "1"},
      {"OPTIONS\\REFRESH_LOG_SECONDS", "2"},
      {"OPTIONS\\REFRESH_LOGSIZE", "4096"},
      {"OPTIONS\\LOG_VERBOSITY", "0"},
      {"OPTIONS\\KEEP_LOGS_FOR", "30"},
      {"OPTIONS\\ENCRYPT_PROTECT_CONFIG", "NO"},
      {"OPTIONS\\PASSWORD_PROTECT_CONFIG", "NO"},
      {"OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD", "50713"},
      {"OPTIONS\\PASSWORD_PROTECT_INTERACTIVE_IMPORT", "NO"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY", "YES"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_HOUR", "0"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\DAILY_MINUTE", "1"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY", "NO"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\HOURLY_MINUTE", "1"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY", "NO"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SCHEDULE\\MINUTELY_MINUTE", "10"},
      {"OPTIONS\\AUTOMATED_IMPORT\\SUBMIT_CALC_REQUEST", "YES"},
      {"OPTIONS\\AUTOMATED_IMPORT\\REAL_OPERATION_MODE", "YES"},
      {"OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN", "03-04-2026 00:00:00"},
      {"OPTIONS\\AUTOMATED_IMPORT\\STARTDATE_SHIFT_MINUTE", "0"},
      {"OPTIONS\\PERFORMANCE\\THROTTLE", "FALSE"},
      {"OPTIONS\\PERFORMANCE\\POLL_WAIT", "500"},
      {"OPTIONS\\PERFORMANCE\\MSG_BEFORE", "TRUE"},
      {"OPTIONS\\PERFORMANCE\\MSG_AFTER", "TRUE"},
      {"OPTIONS\\NOIU\\ASKFORDATES\\HIDE_UI", "FALSE"},
      {"OPTIONS\\NOIU\\ASKFORDATES\\FIX_STARTDATE", "03-04-2026 08:00:00"},
      {"OPTIONS\\NOIU\\ASKFORDATES\\FIX_ENDDATE", "03-05-2026 08:00:00"},
      {"OPTIONS\\NOIU\\LIMITFACILITY", ""},
      {"SOURCE\\RECOVERY\\ATTEMPTS", "6"},
      {"SOURCE\\RECOVERY\\SECONDS", "10"},
      {"SOURCE\\STATICCOMMONIMPORT", "FALSE"},
      {"SOURCE\\CACHE\\ENABLED", "TRUE"},
      {"SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS", "TRUE"},
      {"SOURCE\\CACHE\\LIMIT_BY_DAYS", "TRUE"},
      {"SOURCE\\CACHE\\LIMIT_BY_BYTES", "TRUE"},
      {"SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT", "60480"},
      {"SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT", "14"},
      {"SOURCE\\CACHE\\LIMIT_BY_BYTES_SETPOINT", "483840"},
      {"SOURCE\\CACHE\\FILE_CACHE_MB", "256"},
      {"TARGET\\RECOVERY\\ATTEMPTS", "6"},
      {"TARGET\\RECOVERY\\SECONDS", "10"},
      {"ZINTRA\\ZINTRA_CONNECTION_DBTYPE", "2"},
      {"ZINTRA\\ZINTRA_CONNECTION_PROVIDER", "SQLNCLI"},
      {"ZINTRA\\ZINTRA_CONNECTION_DATASOURCE", "type_in_name_of_your_datasource"},
      {"ZINTRA\\ZINTRA_CONNECTION_CUSTOMIZATIONS", ""},
      {"ZINTRA\\ZINTRA_CONNECTION_TIMEOUT", "15"},
      {"ZINTRA\\ZINTRA_CONNECTION_COMMAND_TIMEOUT", "30"},
      {"ZINTRA\\G2_SERVER_INTERFACE_ID", "0"},
      {"ZINTRA\\G2_INDIRECT_TYPE", "TRUE"},  // assigned over the declared "FALSE"
      {"M30871\\PATH", ""},
      {"M30871\\SOURCE_HELP_ID", "12463"},
      {"COLLECTOR_OPTIONS\\REFRESH_LOGSIZE", "4096"},
      {"COLLECTOR_OPTIONS\\SHOW_DATA_VIEWER", "NO"},
      {"COLLECTOR_OPTIONS\\UTCTIME", "NO"},
      {"COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH", folder + "/collector/Output/Live"},
      {"COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH", folder + "/collector/Output/Historical"},
      {"COLLECTOR_OPTIONS\\KEEP_XMLFILES_FOR", "90"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY_HOUR", "0"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY_MINUTE", "1"},
      {"COLLECTOR_OPTIONS\\COLLECTOR_ID", "52904"},
      {"M52904\\CSR_CONNECTION_DATASOURCE", "Localhost\\SQLExpress"},
      {"M52904\\CSR_CONNECTION_PROVIDER", "SQLNCLI11"},
      {"M52904\\TAGCOUNT", "0"},
      {"M52904\\SOURCENODE_DESC", "Node Name"},
      {"M52904\\SOURCETAG_DESC", "Source Tag Name"},
      {"M52904\\TAG1", ""},
      {"M52904\\TAG2000", ""},
      {"M52904\\COLLECTOR_NAME", "M52904"},
      {"M52904\\XML_FILE_NAME_FORMAT", "YYYYMMDD_HH"},
      {"M52904\\DATA_PTS_PER_FILE", "60"},
      {"M52904\\SOURCETAG_CONTAINS_SERVER", "NO"},
      {"M52904\\SOURCETAG_DELIMITER", "."},
      // The collector's schedule is assigned to hourly.
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_DAILY_SCHEDULE", "NO"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_HOURLY_SCHEDULE", "YES"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_MINUTELY_SCHEDULE", "NO"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\HOURLY", "YES"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\MINUTELY", "NO"},
      {"COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\DAILY", "NO"},
  };
  // SCOPED_TRACE names the key in any failure. The ASSERT stops the loop before item is read for
  // an undeclared key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(config.ItemExists(QString::fromLatin1(c.key)));
    EXPECT_EQ(config.item(QString::fromLatin1(c.key)), c.value);
  }
  // The tag keys run from TAG1 to TAG2000 only. The total checked below comes to 2106 keys.
  EXPECT_FALSE(config.ItemExists("M52904\\TAG2001"));
  EXPECT_FALSE(config.ItemExists("M52904\\TAG0"));
  // 58 importer keys, 3 M30871 keys, 25 common collector keys beyond the three repeated ones,
  // 19 + 2000 custom collector keys and the file cache size.
  EXPECT_EQ(config.Keys().size(), 58 + 3 + 25 + 19 + 2000 + 1);
}

TEST_F(ImporterConfigKeysTest, TheImporterTableKeepsItsDeclarationOrder) {
  // The table takes the clock's time because its date defaults are derived from it.
  const QList<ConfigDeclaration> table = ImporterKeyTable(clock.now());
  ASSERT_EQ(table.size(), 58);
  EXPECT_EQ(table.front().key, "OPTIONS");
  EXPECT_EQ(table[1].key, "OPTIONS\\INSTANCE_SERVICE_NAME");
  // DEFAULT_LAST_RUN sits at index 22, the 23rd declaration.
  EXPECT_EQ(table[22].key, "OPTIONS\\AUTOMATED_IMPORT\\DEFAULT_LAST_RUN");
  EXPECT_EQ(table.back().key, "ZINTRA\\G2_INDIRECT_TYPE");
  // The table still holds the declared FALSE; DeclareAll afterwards assigns TRUE.
  EXPECT_EQ(table.back().defaultValue, "FALSE");
  const QList<ConfigDeclaration> custom = CustomCollectorKeyTable();
  // Thirteen custom keys come before the tags, so TAG1 is at index 13. COLLECTOR_ID follows
  // TAG2000 at index 13 + 2000.
  EXPECT_EQ(custom[13].key, "M52904\\TAG1");
  EXPECT_EQ(custom[13 + 2000].key, "COLLECTOR_OPTIONS\\COLLECTOR_ID");
}

TEST_F(ImporterConfigKeysTest, TheRepeatedCollectorDeclarationsChangeNothing) {
  // The earlier declaration is made before DeclareAll, so the later repeat of the same key must
  // leave YES in place.
  config.DefineTree("OPTIONS\\ENCRYPT_PROTECT_CONFIG", "YES");  // an earlier declaration wins
  DeclareAll();
  EXPECT_EQ(config.item("OPTIONS\\ENCRYPT_PROTECT_CONFIG"), "YES");
}

// Keys missing from the file keep the assigned TRUE and YES, while keys present in the file
// replace them. ChangeWasMade stays false, so neither the assigned defaults nor the read counts as
// an unsaved change.
TEST_F(ImporterConfigKeysTest, FileValuesReplaceTheAssignedDefaults) {
  struct Case {
    const char* what;
    QString data;
    const char* indirect;
    const char* hourly;
  } cases[] = {
      {"file without the keys", "<OPTIONS><LOG_VERBOSITY>1</LOG_VERBOSITY></OPTIONS>", "TRUE", "YES"},
      {"file holding FALSE", "<ZINTRA><G2_INDIRECT_TYPE>FALSE</G2_INDIRECT_TYPE></ZINTRA>", "FALSE", "YES"},
      {"file with a minutely collector",
       "<COLLECTOR_OPTIONS><AUTOMATED_XML_CREATION><SCHEDULE><HOURLY>NO</HOURLY></SCHEDULE>"
       "</AUTOMATED_XML_CREATION></COLLECTOR_OPTIONS>",
       "TRUE", "NO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh store for each case keeps values from earlier rounds out. WriteConfigFile truncates,
    // so each file holds only that case's data.
    QorConfiguration fresh(QStringLiteral("0123456789"));
    fresh.setLogHandler(&log);
    fresh.setPath(ConfigPath());
    // The file is written before the declarations, and ReadConfig runs after them.
    WriteConfigFile(c.data);
    DefineAllImporterKeys(fresh, clock.now(), dir.path());
    ASSERT_TRUE(fresh.ReadConfig());
    EXPECT_EQ(fresh.item("ZINTRA\\G2_INDIRECT_TYPE"), c.indirect);
    EXPECT_EQ(fresh.item("COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\SCHEDULE\\HOURLY"), c.hourly);
    EXPECT_EQ(fresh.item("COLLECTOR_OPTIONS\\AUTOMATED_XML_CREATION\\ENABLE_DAILY_SCHEDULE"), "NO");
    EXPECT_FALSE(fresh.ChangeWasMade());
  }
}

// IsExactlyYes and IsExactlyTrue accept only the exact upper case text, and IsYesInAnyCase accepts
// no abbreviation.
TEST(ConfigFlagsTest, EachComparison) {
  EXPECT_TRUE(IsExactlyYes("YES"));
  EXPECT_FALSE(IsExactlyYes("yes"));
  EXPECT_FALSE(IsExactlyYes(" YES"));
  EXPECT_TRUE(IsYesInAnyCase("yes"));
  EXPECT_FALSE(IsYesInAnyCase("Y"));
  EXPECT_TRUE(IsExactlyTrue("TRUE"));
  EXPECT_FALSE(IsExactlyTrue("True"));
  struct Case {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"TRUE", true}, {"True", true}, {" true ", true}, {"FALSE", false}, {"false", false},
               {"1", true},    {"-1", true},   {"0", false},      {"0.0", false},   {"2.5", true},
               {"YES", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TextToBoolean(c.text), c.value) << c.text;
  // ConvertsToTrue: the same where only True matters, anything else False.
  for (const auto& c : cases) EXPECT_EQ(ConvertsToTrue(c.text), c.value.value_or(false)) << c.text;
  EXPECT_TRUE(ConvertsToTrue(" TrUe "));
  // The comma is not taken as a decimal point, so "1,5" is not a number.
  EXPECT_FALSE(ConvertsToTrue("1,5"));
}

TEST_F(ImporterConfigKeysTest, TheCollectorKeyRootFollowsTheCollectorId) {
  DeclareAll();
  // The root is "M" followed by COLLECTOR_ID, and appending a CollectorKeys name gives that key
  // under the root.
  EXPECT_EQ(CollectorKeyRoot(config), "M52904");
  EXPECT_EQ(config.item(CollectorKeyRoot(config) + QLatin1String(CollectorKeys::kFileNameFormat)), "YYYYMMDD_HH");
  config.setItem("COLLECTOR_OPTIONS\\COLLECTOR_ID", "61000");
  // The root is read again on each call, so it follows a changed id.
  EXPECT_EQ(CollectorKeyRoot(config), "M61000");
}

TEST_F(ImporterConfigKeysTest, TheCollectorProxyFileDeclaresItsOwnKeys) {
  // The proxy store is declared on its own, with no log or path; reading items needs neither.
  QorConfiguration proxy(QStringLiteral("0123456789"));
  DefineCollectorProxyKeys(proxy);
  const QList<QPair<QString, QString>> expected = {
      {"OPTIONS", ""},
      {"OPTIONS\\USE_INTERFACE_CONFIG", "YES"},
      {"OPTIONS\\INSTANCE_SERVICE_NAME", "Zintra_M52904_Collector"},
      {"OPTIONS\\INSTANCE_TRAYAPP_NAME", "Zintra_M52904_Collector"},
      {"OPTIONS\\START_AS_SERVICE", "NO"},
  };
  const QList<ConfigDeclaration> table = CollectorProxyKeyTable();
  // The table order and each declared default are compared pair by pair.
  ASSERT_EQ(table.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table[i].key, expected[i].first);
    EXPECT_EQ(proxy.item(expected[i].first), expected[i].second);
  }
}

TEST_F(ImporterConfigKeysTest, TheDesignatedCollectorIsReadAsAWholeNumber) {
  DeclareAll();
  // With the declared default of "0", the designated id is 0.
  EXPECT_EQ(DesignatedInterfaceId(config), 0);
  struct Case {
    const char* text;
    int32_t id;
  } cases[] = {{"7", 7},       {" 12 ", 12}, {"7.5", 8},     {"6.5", 6},         {"-3", -3},
               {"", 0},        {"abc", 0},   {"7abc", 0},    {"1e3", 1000},      {"2147483647", 2147483647},
               {"2147483648", 0}, {"1,5", 0}, {"nan", 0}};
  for (const auto& c : cases) {
    config.setItem("ZINTRA\\G2_SERVER_INTERFACE_ID", QString::fromLatin1(c.text));
    EXPECT_EQ(DesignatedInterfaceId(config), c.id) << c.text;
    // Both readers must agree on every case.
    EXPECT_EQ(InterfaceIdOfText(QString::fromLatin1(c.text)), c.id) << c.text;
  }
}

}  // namespace
}  // namespace qor
