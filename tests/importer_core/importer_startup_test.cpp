/*
 * Checks how the importer starts up. The first three tests cover the pure rules: run mode, log
 * verbosity and retention, the captions and the configuration path. The fixture tests then call
 * program.Start through CoreFixture and inspect the log, message box, presenter and configuration
 * that the start leaves behind. Configuration read failures are checked in both modes: interactive
 * mode shows a box, while service mode only writes to the log.
 */
#include "importer/core/program/importer_startup.h"

#include <QFileInfo>

#include "tests/importer_core/core_fixture.h"

namespace qor {
namespace {

// Only the exact word, in any letter case, selects service mode. A leading or trailing space, an
// extra argument, an empty line or any other word gives interactive mode.
TEST(ImporterStartupRulesTest, RunModeFromTheWholeCommandLine) {
  struct Case {
    const char* line;
    ImporterRunMode mode;
  } cases[] = {
      {"NTSERVICE", ImporterRunMode::Service},       {"ntservice", ImporterRunMode::Service},
      {"NtService", ImporterRunMode::Service},       {" NTSERVICE", ImporterRunMode::Interactive},
      {"NTSERVICE ", ImporterRunMode::Interactive},  {"NTSERVICE now", ImporterRunMode::Interactive},
      {"", ImporterRunMode::Interactive},            {"VISIBLE", ImporterRunMode::Interactive},
  };
  for (const auto& c : cases) EXPECT_EQ(ImporterStartup::RunModeOf(c.line), c.mode) << c.line;
}

// Each text goes through both rules. For verbosity, a non-number gives 0 and a number is truncated
// and clamped to 0..9, so "2.5" gives 2, "-3" gives 0, and "15" and "1e9" give 9. For retention, a
// non-number or empty text gives 30 and a number is clamped to 7..1000, so "3" gives 7, "60" stays
// and "5000" gives 1000.
TEST(ImporterStartupRulesTest, VerbosityAndRetentionAreClampedOrDefaulted) {
  struct Case {
    const char* text;
    int verbosity;
    int keepDays;
  } cases[] = {{"15", 9, 15},  {"-3", 0, 7},     {"abc", 0, 30}, {"4", 4, 7},     {"2.5", 2, 7},
               {"5000", 9, 1000}, {"3", 3, 7},    {"x", 0, 30},   {"60", 9, 60},   {"", 0, 30},
               {"1e9", 9, 1000}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImporterStartup::EffectiveVerbosity(c.text), c.verbosity) << c.text;
    EXPECT_EQ(ImporterStartup::EffectiveKeepLogsFor(c.text), c.keepDays) << c.text;
  }
}

// A trailing slash on the directory does not double the separator. Both forms give the directory,
// then the executable name with an .xml extension.
TEST(ImporterStartupRulesTest, CaptionsAndConfigurationPath) {
  EXPECT_EQ(ImporterStartup::ServiceCaption(), "30871");
  EXPECT_EQ(ImporterStartup::InteractiveCaption(),
            "M30871 Zintra Indirect Server-Side Interface to Rockwell Factory Talk SE v1.0.1 - Interactive Mode");
  EXPECT_EQ(ImporterStartup::ConfigurationPathFor("/opt/m30871", "m30871"), "/opt/m30871/m30871.xml");
  EXPECT_EQ(ImporterStartup::ConfigurationPathFor("/opt/m30871/", "m30871"), "/opt/m30871/m30871.xml");
}

class ImporterStartupTest : public CoreFixture {
 protected:
  // The mode is recorded even when Start fails, so a test can check it next to the returned
  // result.
  bool RunStartup(const QString& commandLine) {
    const bool ok = program.Start(commandLine);
    mode = program.mode();
    return ok;
  }

  // This reference into the fixture's program is bound at construction, so the banner test can
  // build the host dump that the log must contain.
  NetInfo& netInfo = program.netInfo();
  // Stays interactive until RunStartup overwrites it.
  ImporterRunMode mode = ImporterRunMode::Interactive;
};

TEST_F(ImporterStartupTest, ServiceModeReadsTheFileClampsLogSettingsAndWritesTheBanner) {
  // Verbosity 15 and retention 3 are both out of range. The start is expected to store the clamped
  // values 9 and 7 back into the configuration and to give the log verbosity 9.
  WriteConfigFile("<OPTIONS><LOG_VERBOSITY>15</LOG_VERBOSITY><KEEP_LOGS_FOR>3</KEEP_LOGS_FOR>"
                  "<ENCRYPT_PROTECT_CONFIG>yes</ENCRYPT_PROTECT_CONFIG></OPTIONS>");
  ASSERT_TRUE(RunStartup("ntservice"));
  EXPECT_EQ(mode, ImporterRunMode::Service);
  EXPECT_TRUE(program.ServiceMode());
  // Service mode turns on silent operation of the message box.
  EXPECT_TRUE(msgBox.silentOperation());
  EXPECT_EQ(log.postfix(), "_ntservice");
  EXPECT_EQ(log.logPath(), dir.path() + "/log");
  EXPECT_EQ(log.bufferLength(), 1);
  EXPECT_EQ(config.path(), ConfigPath());
  EXPECT_EQ(config.item("OPTIONS\\LOG_VERBOSITY"), "9");
  EXPECT_EQ(config.item("OPTIONS\\KEEP_LOGS_FOR"), "7");
  EXPECT_EQ(log.verbosity(), 9);
  EXPECT_TRUE(config.EncryptData());
  EXPECT_EQ(program.helpFilePath(), dir.path() + "/help");

  // The banner lines must appear in this order, although other text may sit between them.
  const QString text = LogText();
  const QStringList expectedInOrder = {
      "Zintra Indirect Server-Side Interface to Rockwell Factory Talk SE",
      "Zintra_M30871_Interface version 1.0.1 (Build 23)",
      "Build Numbers : 23 (Application)  66 (Type) 149 (Platform)",
      "ID: 30871",
      "Running on " + netInfo.AllTextDump(),
      Secrets::kDevelopmentWarning,
      "PATH=" + dir.path(),
      "EXENAME=m30871",
      "COMMAND=ntservice",
      "THREAD_ID=",
      "TASK_VISIBLE=False",
      "TASK_UNATTENTED_APP=True",
      "HINSTANCE=",
      "HELPFILE=" + dir.path() + "/help",
      "Configuration Settings :",
  };
  // The search start moves past each match, so a line that only occurs before the previous match
  // counts as missing. A miss leaves the position where it was, so the later lines are still
  // checked.
  qsizetype at = 0;
  for (const QString& line : expectedInOrder) {
    const qsizetype found = text.indexOf(line, at);
    EXPECT_GE(found, 0) << "missing or out of order: " << line.toStdString();
    if (found >= 0) at = found + line.size();
  }
}

TEST_F(ImporterStartupTest, InteractiveModeWithAMissingFileCreatesItWithDefaults) {
  // With no configuration file, an empty command line starts interactively, writes the file with
  // its defaults and shows no box.
  ASSERT_TRUE(RunStartup(""));
  EXPECT_EQ(mode, ImporterRunMode::Interactive);
  EXPECT_FALSE(program.ServiceMode());
  EXPECT_FALSE(msgBox.silentOperation());
  EXPECT_EQ(log.postfix(), "_interactive");
  EXPECT_TRUE(QFileInfo::exists(ConfigPath()));
  EXPECT_EQ(config.item("ZINTRA\\G2_INDIRECT_TYPE"), "TRUE");
  EXPECT_EQ(config.item("OPTIONS\\LOG_VERBOSITY"), "0");
  EXPECT_FALSE(config.ChangeWasMade());  // values already right are not stored back
  EXPECT_FALSE(config.EncryptData());
  EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ImporterStartupTest, AnUnreadableFileStopsTheStartWithItsMessage) {
  // Empty options content that the configuration cannot read fails an interactive start with
  // exactly one exclamation box naming the path.
  WriteConfigFile("<OPTIONS/>", "2");
  EXPECT_FALSE(RunStartup("VISIBLE"));
  ASSERT_EQ(presenter.boxes.size(), 1u);
  EXPECT_EQ(presenter.boxes[0].prompt, "Unable to read configuration at " + ConfigPath());
  EXPECT_EQ(presenter.boxes[0].title, "Unable to start Zintra_M30871_Interface");
  EXPECT_EQ(presenter.boxes[0].buttons, MsgBox::kExclamation);
}

TEST_F(ImporterStartupTest, InServiceModeTheFailureIsOnlyLogged) {
  // The non-XML text is written raw rather than through WriteConfigFile, so the file cannot parse
  // at all.
  QFile f(ConfigPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is not xml");
  f.close();
  EXPECT_FALSE(RunStartup("NTSERVICE"));
  EXPECT_TRUE(presenter.boxes.empty());
  EXPECT_TRUE(LogText().contains("Unable to read configuration at " + ConfigPath()));
}

}  // namespace
}  // namespace qor
