// The start-up of the collector's program object: which configuration file it takes, the log
// settings it clamps and writes back, and the service state it asks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "tests/collector_program/program_world.h"

namespace qor::test {
namespace {

// The text is matched as one piece, including the carriage return and line feed between its two
// sentences, so a change to either sentence or to the break fails the fallback test.
const QString kWarning = QStringLiteral("Warning: Unable to read the Interface's configuration file. \r\n"
                                        "Using local configuration file instead.");

// With the proxy set to exactly "YES" and an m*.xml file in the importer's folder (the parent of
// the collector's), the program reads that shared file, writes no file of its own and logs no
// warning.
TEST(CollectorProgramStart, TakesTheImportersFileFromTheParentFolderWhenAsked) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("YES"));
  const QString shared = world.importerFolder() + QStringLiteral("/m30871.xml");
  ProgramWorld::writeConfig(shared, world.collectorFolder(), {{QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("0")}});
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  // Both paths are resolved to their canonical form, so the check holds however the program spells
  // the shared path, for example through the collector folder and "..".
  EXPECT_EQ(QFileInfo(program->config().path()).canonicalFilePath(), QFileInfo(shared).canonicalFilePath());
  // Taking the shared file means the collector's own configuration file is never created.
  EXPECT_FALSE(QFile::exists(program->ownConfigurationPath()));
  EXPECT_FALSE(world.logText().contains(QStringLiteral("Unable to read the Interface")));
}

// The parent folder holds only a file that fails the m*.xml pattern, so the program falls back: it
// creates its own m52904.xml beside itself and logs the two-line warning.
TEST(CollectorProgramStart, FallsBackToItsOwnFileWithAWarningWhenTheParentHasNone) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("YES"));
  QFile other(world.importerFolder() + QStringLiteral("/readme.xml"));  // does not match "m*.xml"
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  EXPECT_EQ(program->config().path(), world.collectorFolder() + QStringLiteral("/m52904.xml"));
  EXPECT_TRUE(QFile::exists(program->config().path()));
  EXPECT_TRUE(world.logText().contains(kWarning));
}

// A lowercase "yes" does not count as "YES": the shared file present in the parent folder is
// ignored, the own file is used, and no warning is written, since sharing was never asked for.
TEST(CollectorProgramStart, UsesItsOwnFileSilentlyUnlessTheProxySaysExactlyYes) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("yes"));
  ProgramWorld::writeConfig(world.importerFolder() + QStringLiteral("/m30871.xml"), world.collectorFolder(), {});
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  EXPECT_EQ(program->config().path(), world.collectorFolder() + QStringLiteral("/m52904.xml"));
  EXPECT_FALSE(world.logText().contains(QStringLiteral("Unable to read the Interface")));
}

// No proxy file exists before the start. Start creates it with USE_INTERFACE_CONFIG set to "YES".
// An NTSERVICE command line gives Service mode without a single query to the service manager.
TEST(CollectorProgramStart, CreatesTheProxyFileWithDefaults) {
  ProgramWorld world;
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  EXPECT_TRUE(QFile::exists(world.collectorFolder() + QStringLiteral("/m52904.proxy.xml")));
  EXPECT_EQ(program->proxy().item(QStringLiteral("OPTIONS\\USE_INTERFACE_CONFIG")), QStringLiteral("YES"));
  EXPECT_EQ(program->serviceName(), QStringLiteral("Zintra_M52904_Collector"));
  ASSERT_NE(program->reader(), nullptr);
  EXPECT_EQ(program->mode(), CollectorRunMode::Service);
  EXPECT_EQ(world.services.queryCount(), 0);
}

// The proxy says "NO", so only the own file is read. Its XML is cut off, so reading fails, Start
// returns false and the log names the configuration that could not be read.
TEST(CollectorProgramStart, UnreadableMainConfigurationEndsTheStart) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("NO"));
  QFile broken(world.collectorFolder() + QStringLiteral("/m52904.xml"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<qorconfigurationxml><data><unclosed>");
  broken.close();
  auto program = world.makeProgram();
  EXPECT_FALSE(program->Start(QStringLiteral("NTSERVICE")));
  EXPECT_TRUE(world.logText().contains(QStringLiteral("Unable to read configuration at ")));
}

// Each row holds the LOG_VERBOSITY and KEEP_LOGS_FOR texts written before the start and the texts
// expected back in the configuration after it.
struct ClampCase {
  const char* verbosity;
  const char* keepLogsFor;
  const char* verbosityAfter;
  const char* keepLogsForAfter;
};

class CollectorProgramClamps : public ::testing::TestWithParam<ClampCase> {};

// The values go into the collector's own file, since the proxy turns sharing off. After Start, the
// configuration holds the clamped texts and the log object uses the clamped verbosity as a number.
TEST_P(CollectorProgramClamps, ClampsAndWritesBack) {
  const ClampCase& c = GetParam();
  ProgramWorld world;
  world.writeProxy(QStringLiteral("NO"));
  ProgramWorld::writeConfig(world.collectorFolder() + QStringLiteral("/m52904.xml"), world.collectorFolder(),
                            {{QStringLiteral("COLLECTOR_OPTIONS\\LOG_VERBOSITY"), QString::fromLatin1(c.verbosity)},
                             {QStringLiteral("COLLECTOR_OPTIONS\\KEEP_LOGS_FOR"), QString::fromLatin1(c.keepLogsFor)}});
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  EXPECT_EQ(program->config().item(QStringLiteral("COLLECTOR_OPTIONS\\LOG_VERBOSITY")),
            QString::fromLatin1(c.verbosityAfter));
  EXPECT_EQ(program->config().item(QStringLiteral("COLLECTOR_OPTIONS\\KEEP_LOGS_FOR")),
            QString::fromLatin1(c.keepLogsForAfter));
  // If the clamped text were only written back and not applied, the log's verbosity would differ
  // here from the value in the configuration.
  EXPECT_EQ(program->log().verbosity(), QString::fromLatin1(c.verbosityAfter).toInt());
}

// Worked rows: verbosity 12 becomes 9, -4 becomes 0 and the non-number "loud" becomes 0. Keep-logs
// 3 becomes 7, 5000 becomes 1000 and an empty text becomes 30. The row 5/60 stays as it is.
INSTANTIATE_TEST_SUITE_P(Table, CollectorProgramClamps,
                         ::testing::Values(ClampCase{"5", "60", "5", "60"}, ClampCase{"12", "3", "9", "7"},
                                           ClampCase{"-4", "5000", "0", "1000"}, ClampCase{"loud", "", "0", "30"}));

// managerReachable says whether the fake service manager answers at all. state is the state it
// reports for the collector's service. running is whether the program should treat the service as
// running.
struct ServiceStateCase {
  bool managerReachable;
  int32_t state;
  bool running;
};

class CollectorProgramServiceRunning : public ::testing::TestWithParam<ServiceStateCase> {};

// An empty command line makes Start query the service manager exactly once and log the status. A
// running service leads to View mode, anything else to Tray.
TEST_P(CollectorProgramServiceRunning, AsksTheManagerAndLogsTheStatus) {
  const ServiceStateCase& c = GetParam();
  ProgramWorld world;
  world.writeProxy(QStringLiteral("NO"));
  world.services.setService(QStringLiteral("Zintra_M52904_Collector"), c.state);
  world.services.setManagerReachable(c.managerReachable);
  auto program = world.makeProgram();
  // QString() is the empty command line, the case in which the service state decides the mode.
  ASSERT_TRUE(program->Start(QString()));
  EXPECT_EQ(world.services.queryCount(), 1);
  EXPECT_EQ(program->mode(), c.running ? CollectorRunMode::View : CollectorRunMode::Tray);
  EXPECT_TRUE(world.logText().contains(QStringLiteral("ServiceStatus = ")));
}

// The third row reports the service as running but makes the manager unreachable. The program then
// treats the service as not running and picks Tray.
INSTANTIATE_TEST_SUITE_P(Table, CollectorProgramServiceRunning,
                         ::testing::Values(ServiceStateCase{true, ServiceState::kRunning, true},
                                           ServiceStateCase{true, ServiceState::kStopped, false},
                                           ServiceStateCase{false, ServiceState::kRunning, false}));

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The importer's file as the importer writes it: its own keys and the collector's.
void writeImporterFile(const QString& path, const QString& importerFolder, const std::map<QString, QString>& values) {
  // The file is built with the importer's full key set, so the importer's own keys are written
  // next to any collector keys set through values.
  QorConfiguration config;
  config.setPath(path);
  DefineAllImporterKeys(config, DateTime::of(2024, 1, 31), importerFolder);
  ASSERT_TRUE(config.ReadConfig());
  for (const auto& [key, value] : values) config.setItem(key, value);
  ASSERT_TRUE(config.SaveConfig());
}

// When the program saves the shared file, the importer's settings (here the connection data
// source) are kept and the collector's TAGCOUNT is added next to them.
TEST(CollectorProgramStart, SavingTheSharedFileKeepsTheImportersSettings) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("YES"));
  const QString shared = world.importerFolder() + QStringLiteral("/m30871.xml");
  writeImporterFile(shared, world.importerFolder(),
                    {{QString::fromLatin1(ImporterKeys::kConnectionDataSource), QStringLiteral("plant-host:5432")}});
  {
    // The program lives in its own block, so it is destroyed before the file is read back from the
    // importer's side.
    auto program = world.makeProgram();
    ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
    // This makes sure the save below really goes to the importer's file and not to a fallback
    // file.
    ASSERT_TRUE(program->SharesInterfaceConfig());
    program->config().setItem(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("3"));
    ASSERT_TRUE(program->SaveConfiguration());
  }
  // The file is read back with the importer's key definitions, as the importer itself would read
  // it, so both the importer key and the collector key must have survived the save.
  QorConfiguration importer;
  importer.setPath(shared);
  DefineAllImporterKeys(importer, DateTime::of(2024, 1, 31), world.importerFolder());
  ASSERT_TRUE(importer.ReadConfig());
  EXPECT_EQ(importer.item(QString::fromLatin1(ImporterKeys::kConnectionDataSource)), QStringLiteral("plant-host:5432"));
  EXPECT_EQ(importer.item(QStringLiteral("M52904\\TAGCOUNT")), QStringLiteral("3"));
}

// When the shared file is marked as password protected, SaveConfiguration returns false and logs
// the reason, since the program was given no password.
TEST(CollectorProgramStart, ASharedFileProtectedByPasswordIsNotSavedWithoutOne) {
  ProgramWorld world;
  world.writeProxy(QStringLiteral("YES"));
  const QString shared = world.importerFolder() + QStringLiteral("/m30871.xml");
  writeImporterFile(shared, world.importerFolder(),
                    {{QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG"), QStringLiteral("YES")},
                     {QStringLiteral("OPTIONS\\PASSWORD_PROTECT_CONFIG_PASSWORD"), QStringLiteral("s3cret")}});
  auto program = world.makeProgram();
  ASSERT_TRUE(program->Start(QStringLiteral("NTSERVICE")));
  program->config().setItem(QStringLiteral("M52904\\TAGCOUNT"), QStringLiteral("3"));
  EXPECT_FALSE(program->SaveConfiguration());
  EXPECT_TRUE(world.logText().contains(QStringLiteral("Configuration is password protected")));
}

// A help topic opens the page <topic>.html from the collector's help folder if one exists there,
// else from the importer's help folder. A topic with no page in either folder opens nothing.
TEST(CollectorProgramStart, HelpPagesBesideTheCollectorElseBesideTheImporter) {
  ProgramWorld world;
  auto program = world.makeProgram();
  QStringList opened;
  // The opener records each page it is given instead of showing it, so the test can count what was
  // opened.
  program->setHelpOpener([&](const QString& page) { opened << page; });
  // An empty file is enough, since only the page's presence is looked up.
  auto writePage = [](const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile page(folder + QStringLiteral("/12419.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  };
  program->ShowHelpTopic(QStringLiteral("12419"));
  EXPECT_TRUE(opened.isEmpty()) << "no page anywhere: nothing is shown";
  // Installed: the collector in the importer's folder, the pages beside the importer.
  writePage(world.importerFolder() + QStringLiteral("/help"));
  program->ShowHelpTopic(QStringLiteral("12419"));
  // Topic 99999 has no page in either folder, so nothing is opened and the count stays at one.
  program->ShowHelpTopic(QStringLiteral("99999"));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(QFileInfo(opened.last()).canonicalFilePath(),
            QFileInfo(world.importerFolder() + QStringLiteral("/help/12419.html")).canonicalFilePath());
  // Its own folder wins.
  writePage(world.collectorFolder() + QStringLiteral("/help"));
  // Now both folders hold the page, and the collector's own folder is chosen.
  program->ShowHelpTopic(QStringLiteral("12419"));
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(QFileInfo(opened.last()).canonicalFilePath(),
            QFileInfo(world.collectorFolder() + QStringLiteral("/help/12419.html")).canonicalFilePath());
}

}  // namespace
}  // namespace qor::test
