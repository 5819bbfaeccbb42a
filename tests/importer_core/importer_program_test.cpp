/*
 * Tests the importer program object through the shared fixture. It covers date literals per
 * database type, the audit user name, and how creating a connection manager records the database
 * type. It also covers where activity lines go, opening help pages, and when configuration is
 * saved. Two fakes stand in for the window: one counts activity lines and clears, and the other
 * answers the configuration password prompt with a fixed answer while keeping the text it was
 * given.
 */
#include "importer/core/program/importer_program.h"

#include <QDir>
#include <QFile>

#include "importer/target/connection/connection_manager.h"
#include "tests/importer_core/core_fixture.h"

namespace qor {
namespace {

class FakeSink : public ActivitySink {
 public:
  // Counts lines and keeps only the last one; ClearActivity resets the count and tallies how often
  // it was called.
  void AppendActivityLine(const QString& line) override {
    ++lines;
    last = line;
  }
  void ClearActivity() override {
    lines = 0;
    ++clears;
  }
  int ActivityLineCount() const override { return lines; }
  int lines = 0;
  int clears = 0;
  QString last;
};

class FakePrompt : public ConfigPasswordPrompt {
 public:
  explicit FakePrompt(bool answer) : answer_(answer) {}
  // Keeps the expected text the program passes in, then returns the fixed answer.
  bool Ask(const QString& expected) override {
    asked = expected;
    return answer_;
  }
  QString asked;

 private:
  bool answer_;
};

class CommonGlobalsTest : public CoreFixture {};

// Types 0 and 3 give no literal. Type 1 gives a TO_DATE call on a 12-hour clock, so 13:05:07
// becomes 01:05:07 PM, midnight becomes 12:00:00 AM and 12:30 stays 12:30:00 PM. Type 2 gives a
// quoted year-first text.
TEST_F(CommonGlobalsTest, SqlDateLiteralPerDatabaseType) {
  struct Case {
    int16_t dbType;
    DateTime date;
    const char* literal;
  } cases[] = {
      {0, DateTime::of(2026, 3, 5, 13, 5, 7), ""},
      {3, DateTime::of(2026, 3, 5, 13, 5, 7), ""},
      {1, DateTime::of(2026, 3, 5, 13, 5, 7), "TO_DATE('05-Mar-2026 01:05:07 PM','dd-Mon-yyyy HH:MI:SS AM')"},
      {1, DateTime::of(2026, 12, 31, 0, 0, 0), "TO_DATE('31-Dec-2026 12:00:00 AM','dd-Mon-yyyy HH:MI:SS AM')"},
      {1, DateTime::of(2026, 7, 1, 12, 30, 0), "TO_DATE('01-Jul-2026 12:30:00 PM','dd-Mon-yyyy HH:MI:SS AM')"},
      {2, DateTime::of(2026, 3, 5, 13, 5, 7), "'2026-03-05 13:05:07'"},
  };
  for (const auto& c : cases) {
    program.values().setDbType(c.dbType);
    EXPECT_EQ(program.SqlDateLiteral(c.date), c.literal);
  }
}

TEST_F(CommonGlobalsTest, AuditUserNameFallsBackToTheProductCode) {
  // Without an override the user is "VIA_" followed by the upper-cased program name.
  EXPECT_EQ(program.AuditUserName(), "VIA_M30871");
  program.values().setAuditUserOverride("OPERATOR7");
  EXPECT_EQ(program.AuditUserName(), "OPERATOR7");
}

// DbType is 0 until a connection manager is initialised, then the type that manager read; a
// type that cannot be read leaves it as it was, and refused settings of a readable type still
// record it (the connection manager's own rule).
TEST_F(CommonGlobalsTest, DbTypeIsSetByWhoeverInitialisesAConnectionManager) {
  DeclareAll();
  EXPECT_EQ(program.values().DbType(), 0);
  EXPECT_EQ(program.SqlDateLiteral(DateTime::of(2026, 3, 5, 13, 5, 7)), "");
  struct Case {
    const char* type;
    const char* provider;
    bool initialised;
    int16_t dbType;
  } cases[] = {
      {"1", "OraOLEDB.Oracle", true, 1},
      {"x", "SQLNCLI", false, 1},
      {"2", "SQLNCLI", true, 2},
      {"1", "", false, 1},
  };
  // Type "1" with a provider initialises and sets 1; "x" is refused and leaves 1; "2" sets 2. Type
  // "1" with an empty provider is refused but still records 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.provider);
    config.setItem(ImporterKeys::kConnectionDbType, QString::fromLatin1(c.type));
    config.setItem(ImporterKeys::kConnectionProvider, QString::fromLatin1(c.provider));
    // A null manager means initialisation was refused.
    EXPECT_EQ(program.hostContext(false).NewConnectionManager() != nullptr, c.initialised);
    EXPECT_EQ(program.values().DbType(), c.dbType);
  }
  EXPECT_EQ(program.SqlDateLiteral(DateTime::of(2026, 3, 5, 13, 5, 7)),
            "TO_DATE('05-Mar-2026 01:05:07 PM','dd-Mon-yyyy HH:MI:SS AM')");
}

TEST_F(CommonGlobalsTest, ActivityLinesReachTheWindowOnlyInInteractiveMode) {
  FakeSink sink;
  program.setActivitySink(&sink);
  program.LogActivity("first", 0);
  EXPECT_EQ(sink.lines, 1);
  EXPECT_EQ(sink.last, "first");
  // With verbosity 1, a line of level 2 never reaches the sink.
  log.setVerbosity(1);
  program.LogActivity("too detailed", 2);
  EXPECT_EQ(sink.lines, 1);
  // With 32001 lines already listed, the next line clears the list first, leaving a count of 1 and
  // one clear.
  sink.lines = 32001;
  program.LogActivity("after a full list", 0);
  EXPECT_EQ(sink.lines, 1);
  EXPECT_EQ(sink.clears, 1);

  // In service mode lines go only to the log file, where both this line and the earlier
  // interactive one are found.
  program.setServiceMode(true);  // the sink stays plugged in but is never touched
  program.LogActivity("service line", 0);
  EXPECT_EQ(sink.lines, 1);
  EXPECT_EQ(sink.last, "after a full list");
  EXPECT_TRUE(LogText().contains("service line"));
  EXPECT_TRUE(LogText().contains("first"));
}

TEST_F(CommonGlobalsTest, HelpPagesOpenOnlyWhenTheyExist) {
  QStringList opened;
  program.setHelpOpener([&opened](const QString& page) { opened << page; });
  program.ShowHelpTopic("12044");  // no help path yet
  program.SetHelpFilePath();
  program.ShowHelpTopic("12044");  // no page
  ASSERT_TRUE(QDir(dir.path()).mkpath("help"));
  QFile page(dir.path() + "/help/12044.html");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  program.ShowHelpTopic("12044");
  EXPECT_EQ(opened, QStringList{dir.path() + "/help/12044.html"});
}

TEST_F(CommonGlobalsTest, SaveConfigurationOnlyWhenChangedAndAllowed) {
  DeclareAll();
  ASSERT_TRUE(config.ReadConfig());
  // SaveConfiguration returns false when no item has changed since reading.
  EXPECT_FALSE(program.SaveConfiguration());  // nothing changed

  // Turning on encryption saves the file encrypted, clears the change flag and logs the target
  // path.
  config.setItem("OPTIONS\\ENCRYPT_PROTECT_CONFIG", "yes");
  ASSERT_TRUE(program.SaveConfiguration());
  EXPECT_TRUE(config.EncryptData());
  EXPECT_FALSE(config.ChangeWasMade());
  EXPECT_TRUE(LogText().contains("Configuration saved to " + ConfigPath()));
  QFile file(ConfigPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("encrypted=\"True\""));
  file.close();

  // An upper-case "YES" requires the password prompt. With no prompt set, or with a cancelling
  // one, nothing is saved and the change stays pending; an accepting prompt lets the save go
  // ahead.
  config.setItem("OPTIONS\\PASSWORD_PROTECT_CONFIG", "YES");
  config.setItem("OPTIONS\\LOG_VERBOSITY", "3");
  EXPECT_FALSE(program.SaveConfiguration());  // protected and nobody to ask
  FakePrompt cancel(false);
  program.setConfigPasswordPrompt(&cancel);
  EXPECT_FALSE(program.SaveConfiguration());
  // The prompt receives the expected text from the program, not typed input.
  EXPECT_EQ(cancel.asked, "50713");
  EXPECT_TRUE(config.ChangeWasMade());
  FakePrompt accept(true);
  program.setConfigPasswordPrompt(&accept);
  EXPECT_TRUE(program.SaveConfiguration());

  // "yes" in lower case does not protect.
  config.setItem("OPTIONS\\PASSWORD_PROTECT_CONFIG", "yes");
  // With protection off, no prompt is needed for the save to succeed.
  program.setConfigPasswordPrompt(nullptr);
  EXPECT_TRUE(program.SaveConfiguration());
}

}  // namespace
}  // namespace qor
