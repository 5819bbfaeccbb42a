// qor_config_screenshots <output folder> [deploy folder]
// Opens each configuration window of the importer, and the collector windows it shares, with
// sample data (a throw-away program folder, an embedded host with three collectors, an embedded
// datalog with a few hundred tags, a service that is running and its log) and saves what each
// window shows as <output folder>/<window>.png. Runs without a display (offscreen) unless
// QT_QPA_PLATFORM says otherwise. Message boxes are not shown; they are listed on standard output.
// The deploy folder (host and datalog scripts) is the one given, else QOR_DEPLOY_DIR, else a
// "deploy" folder beside the program or in one of its parent folders.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

#include "common/collector_config_keys.h"
#include "common/collector_settings/common_collector_file_browser_model.h"
#include "common/collector_settings/custom_collector_config_model.h"
#include "common/importer_config_keys.h"
#include "common/program_identity.h"
#include "common/ui/common_collector_file_browser.h"
#include "common/ui/common_collector_folder_not_found_dialog.h"
#include "common/ui/config_password_dialogs.h"
#include "common/ui/custom_collector_config.h"
#include "common/ui/icon_manager.h"
#include "foundation/core/clock.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/host_provisioner.h"
#include "foundation/host/common_collector_folder_not_found.h"
#include "foundation/host/common_collector_utilities.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "tools/screenshots/screenshot_kit.h"
#include "foundation/service/fake_service_control.h"
#include "importer/core/program/importer_program.h"
#include "importer/ui/config_dialogs/common_config_advanced.h"
#include "importer/ui/config_dialogs/common_config_collector.h"
#include "importer/ui/config_dialogs/common_config_nt_svc.h"
#include "importer/ui/config_dialogs/common_config_zintra.h"
#include "importer/ui/config_dialogs/common_nt_activity.h"
#include "importer/ui/config_dialogs/common_nt_control.h"
#include "importer/ui/config_dialogs/common_test_source.h"
#include "importer/ui/config_dialogs/common_type_config_cache.h"
#include "importer/ui/config_dialogs/custom_config.h"
#include "importer/ui/config_dialogs/window_parts.h"

namespace {

using namespace qor;

using shots::FindDeploy;
using shots::ListingPresenter;
using shots::Out;
using shots::Shooter;

// Runs one statement and returns whether it worked; on failure the driver's error text goes to the
// report stream, indented under the window lines. Callers in main ignore the result, so a failed
// insert leaves only that line and the run goes on.
bool Execute(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
  if (c.execute(sql, params)) return true;
  Out() << "  " << c.lastError().text() << Qt::endl;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen while QApplication is built, so this must come first. A QT_QPA_PLATFORM
  // that is already set is left as it is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The pictures the programs show: the importer and the collector install the same theme at start.
  IconManager::InstallIconTheme();
  const QStringList args = QCoreApplication::arguments();
  // The arguments must hold at least the program and the output folder. Usage errors and setup
  // failures exit with 2; a host that cannot be made exits with 1.
  if (args.size() < 2 || args[1] == QLatin1String("--help")) {
    std::fprintf(stderr, "usage: qor_config_screenshots <output folder> [deploy folder]\n");
    return 2;
  }
  // Made absolute so each picture path printed later is complete. mkpath also succeeds when the
  // folder already exists.
  const QString outFolder = QDir(args[1]).absolutePath();
  if (!QDir().mkpath(outFolder)) {
    std::fprintf(stderr, "qor_config_screenshots: cannot create %s\n", qPrintable(outFolder));
    return 2;
  }
  // A folder counts as the deploy folder only if it holds the host root script, which the host
  // provisioner below reads.
  const QString deploy = FindDeploy(args.size() > 2 ? args[2] : QString(), QStringLiteral("host/sqlite/root.sql"));
  if (deploy.isEmpty()) {
    std::fprintf(stderr, "qor_config_screenshots: no deploy folder found (give it as the second argument)\n");
    return 2;
  }

  // The importer's program folder, as the program builds it.
  QTemporaryDir home;
  // A fixed clock makes the windows show the same times on every run. Both the program and the key
  // definitions read it.
  ManualClock clock(DateTime::of(2026, 3, 5, 8, 30));
  Secrets secrets;
  secrets.hostSchemaPassword = QStringLiteral("sample-host-password");
  secrets.configKey = QStringLiteral("0123456789");
  ProgramOptions options;
  options.programFolder = home.path();
  options.programName = QLatin1String(ImporterIdentity::kProgramName);
  options.clock = &clock;
  options.secrets = secrets;
  ImporterProgram program(options);
  program.log().setLogPath(home.filePath(QStringLiteral("log")));
  program.log().setEnabled(true);
  program.log().setBufferLength(1);
  // The configuration gets its log handler and its file path before DefineAllImporterKeys fills in
  // the defaults that the items below overwrite.
  program.config().setLogHandler(&program.log());
  program.config().setPath(home.filePath(QStringLiteral("m30871.xml")));
  DefineAllImporterKeys(program.config(), clock.now(), home.path());
  ListingPresenter presenter;
  // From here on, a box raised by any window is printed by the presenter and answered with its
  // default, so no window can wait for a click.
  program.msgBox().setPresenter(&presenter);
  QorConfiguration& config = program.config();
  // set writes one configuration item; setKey is the same for the Latin-1 key constants.
  const auto set = [&config](const QString& key, const QString& value) { config.setItem(key, value); };
  const auto setKey = [&set](const char* key, const QString& value) { set(QString::fromLatin1(key), value); };

  // An embedded host with three collectors of this product.
  const QString hostFolder = home.filePath(QStringLiteral("host"));
  db::HostProvisioner hostProvisioner(deploy);
  if (!hostProvisioner.createSqliteHost(hostFolder, {QStringLiteral("PLANT1")})) {
    std::fprintf(stderr, "qor_config_screenshots: %s\n", qPrintable(hostProvisioner.lastError().text()));
    return 1;
  }
  {
    // The collectors are written straight into the root catalog of the host that was just made. If
    // it cannot be opened, the program exits with 1 and prints nothing.
    db::Connection root(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=QORROOT").arg(hostFolder));
    if (!root.open()) return 1;
    // Each row holds an interface id, a name and a version. Id 1 ("North Plant Historian") is the
    // collector chosen below through kG2ServerInterfaceId.
    const QList<std::tuple<int, QString, QString>> collectors = {{1, QStringLiteral("North Plant Historian"), QStringLiteral("1.0.1")},
                                                                 {2, QStringLiteral("boiler house"), QStringLiteral("1.0.1")},
                                                                 {3, QStringLiteral("Waste Water"), QStringLiteral("1.0.0")}};
    for (const auto& [id, name, version] : collectors)
      Execute(root, QStringLiteral("insert into g2_server (interface_id, name, lu_id, lu_version) values (?, ?, 30871, ?)"),
              {id, name, version});
  }
  // These items point the importer's connection at the embedded host folder through the SQLite
  // provider.
  setKey(ImporterKeys::kConnectionDbType, QStringLiteral("2"));
  setKey(ImporterKeys::kConnectionProvider, QStringLiteral("SQLite"));
  setKey(ImporterKeys::kConnectionDataSource, hostFolder);
  setKey(ImporterKeys::kG2ServerInterfaceId, QStringLiteral("1"));
  setKey(ImporterKeys::kM30871Path, QStringLiteral("/srv/qor/collector/data"));
  setKey(ImporterKeys::kInstanceServiceName, QStringLiteral("m30871"));
  setKey(CollectorKeys::kCollectorId, QStringLiteral("52904"));

  // An embedded datalog with a few hundred tags, two of them configured.
  const QString datalogFolder = home.filePath(QStringLiteral("datalog"));
  // The provisioner writes its file inside this folder, so the folder must exist first.
  QDir().mkpath(datalogFolder);
  db::DatalogProvisioner datalogProvisioner(deploy);
  // If the datalog cannot be made or opened, the tags are skipped without a message. The collector
  // items below are still written, so the windows open with an empty tag source.
  if (datalogProvisioner.createSqliteDatalog(datalogFolder + QStringLiteral("/RSLinx.sqlite"))) {
    db::Connection datalog(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx").arg(datalogFolder));
    if (datalog.open()) {
      // One transaction holds all 300 inserts, so they are committed together.
      datalog.beginTransaction();
      const QStringList areas{QStringLiteral("Boiler"), QStringLiteral("Clarifier"), QStringLiteral("Digester"),
                              QStringLiteral("Pump"), QStringLiteral("Tank")};
      int index = 1;
      // Five areas times 60 gives TagIndex 1 to 300. The name is area, number, a backslash, then
      // Flow for odd n and Level for even n. For example, Boiler with n 1 gives index 1
      // "Boiler1\Flow", and Tank (indexes 241 to 300) with n 12 gives index 252 "Tank12\Level".
      for (const QString& area : areas)
        for (int n = 1; n <= 60; ++n)
          Execute(datalog, QStringLiteral("insert into TagTable (TagIndex, TagName) values (?, ?)"),
                  {index++, QStringLiteral("%1%2\\%3").arg(area).arg(n).arg(n % 2 ? QStringLiteral("Flow") : QStringLiteral("Level"))});
      datalog.commit();
    }
  }
  // The collector's datalog connection points at the folder and catalog made above. TAG2 and TAG3
  // name generated tags (index 1 and index 252); "Batch\State" in TAG1 is not among the generated
  // names.
  const QString root = QLatin1String(CollectorKeys::kDefaultRoot);
  set(root + QLatin1String(CollectorKeys::kCsrConnectionProvider), QStringLiteral("SQLite"));
  set(root + QLatin1String(CollectorKeys::kCsrConnectionDataSource), datalogFolder);
  set(root + QLatin1String(CollectorKeys::kCsrConnectionCatalog), QStringLiteral("RSLinx"));
  set(root + QLatin1String(CollectorKeys::kCsrConnectionUserId), QStringLiteral("collector"));
  set(root + QLatin1String(CollectorKeys::kTagCount), QStringLiteral("3"));
  set(root + QStringLiteral("\\TAG1"), QStringLiteral("[StringTable].Batch\\State"));
  set(root + QStringLiteral("\\TAG2"), QStringLiteral("[FloatTable].Boiler1\\Flow"));
  set(root + QStringLiteral("\\TAG3"), QStringLiteral("[FloatTable].Tank12\\Level"));
  // The live and historical folders exist on disk, so the paths the collector items hold can be
  // found.
  QDir().mkpath(home.filePath(QStringLiteral("collector/live")));
  QDir().mkpath(home.filePath(QStringLiteral("collector/historical")));
  setKey(CollectorKeys::kXmlLiveFilePath, home.filePath(QStringLiteral("collector/live")));
  setKey(CollectorKeys::kXmlHistoricalFilePath, home.filePath(QStringLiteral("collector/historical")));

  // The running service and its current log.
  FakeServiceControl services;
  // The service is registered under the same name as kInstanceServiceName, so the service windows
  // find it running.
  services.setService(QStringLiteral("m30871"), ServiceState::kRunning);
  {
    const QString logPath = home.filePath(QStringLiteral("log/03_05_2026__06_00_00_ntservice.txt"));
    QDir().mkpath(home.filePath(QStringLiteral("log")));
    QFile log(logPath);
    if (log.open(QIODevice::WriteOnly)) {
      QStringList lines;
      // Three hours of four lines each, twelve lines in all. hour+6 gives 06, 07 and 08, and the
      // wake-up hour+7 gives 07 to 09. The fixed "0" before %1 is right only while both stay
      // single digits.
      for (int hour = 0; hour < 3; ++hour) {
        lines << QStringLiteral("03/05/2026 0%1:00:01 Connecting to Zintra server 'HOSTSQL' ...").arg(hour + 6)
              << QStringLiteral("03/05/2026 0%1:00:02 Connection to Zintra was established.").arg(hour + 6)
              << QStringLiteral("03/05/2026 0%1:00:09 Import was successful.").arg(hour + 6)
              << QStringLiteral("03/05/2026 0%1:00:09 Going to Sleep mode. Will next wake up at : 03/05/2026 0%2:00:00")
                     .arg(hour + 6)
                     .arg(hour + 7);
      }
      // The lines end in CRLF, and a final CRLF makes the last line end like the others.
      log.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    QFile handle(home.filePath(QStringLiteral("m30871.log_handle")));
    // The handle file holds the path of the current log plus CRLF, so it names the log written
    // above.
    if (handle.open(QIODevice::WriteOnly)) handle.write(logPath.toUtf8() + "\r\n");
  }

  // Each window is built in its own block, so it is destroyed before the next one is made. The
  // shooter counts every picture it could not save.
  Shooter shooter(outFolder);
  {
    CommonConfigZintra window(program);
    shooter.shoot(&window, QStringLiteral("CommonConfigZintra"));
  }
  {
    CommonConfigCollector window(program);
    shooter.shoot(&window, QStringLiteral("CommonConfigCollector"));
  }
  {
    CustomConfig window(program);
    shooter.shoot(&window, QStringLiteral("CustomConfig"));
  }
  {
    CommonConfigNTSvc window(program);
    shooter.shoot(&window, QStringLiteral("CommonConfigNTSvc"));
  }
  {
    CommonConfigAdvanced window(program);
    // The tab widget is found by its object name "tabs"; if there is none, this window gets no
    // picture. Each tab is selected in turn and named by its 1-based index and its text without
    // spaces, so a second tab titled "Tag List" would give CommonConfigAdvanced_2_TagList.
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    for (int i = 0; tabs && i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      shooter.shoot(&window, QStringLiteral("CommonConfigAdvanced_%1_%2").arg(i + 1).arg(tabs->tabText(i).remove(QLatin1Char(' '))));
    }
  }
  {
    CommonTypeConfigCache window(program);
    shooter.shoot(&window, QStringLiteral("CommonTypeConfigCache"));
  }
  {
    CommonTestSource window(program);
    shooter.shoot(&window, QStringLiteral("CommonTestSource"));
  }
  {
    CommonNTControl window(program, services);
    shooter.shoot(&window, QStringLiteral("CommonNTControl"));
  }
  {
    FakeServiceControl none;
    // Here the service control has no service registered, for the not-installed picture.
    CommonNTControl window(program, none);
    shooter.shoot(&window, QStringLiteral("CommonNTControl_NotInstalled"));
  }
  {
    CommonNTActivity window(program, services);
    shooter.shoot(&window, QStringLiteral("CommonNTActivity"));
  }
  {
    // The utilities take the program's log, activity line and folder. The context shares the same
    // configuration and message box, so this window reads the collector items set above.
    const CommonCollectorUtilities utilities(&program.log(), program.activity().line(), program.programFolder());
    const CollectorSettingsContext context{config, program.msgBox(), utilities, program.programFolder(),
                                           QLatin1String(ImporterIdentity::kProductNumber), nullptr};
    CustomCollectorConfig window(context, QLatin1String(CustomCollectorConfigModel::kImporterCaption), HelpOf(program));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    for (int i = 0; tabs && i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      shooter.shoot(&window, QStringLiteral("CustomCollectorConfig_%1_%2").arg(i + 1).arg(tabs->tabText(i).remove(QLatin1Char(' '))));
    }
    // A second copy is made with its own caption and a callback that always returns true, for the
    // WithSave picture.
    CustomCollectorConfig withSave(context, QStringLiteral("m52904 - Configuration"), HelpOf(program), [] { return true; });
    shooter.shoot(&withSave, QStringLiteral("CustomCollectorConfig_WithSave"));

    CommonCollectorFileBrowserModel browser(program.msgBox());
    browser.Init();
    browser.caption = QStringLiteral("Select the Live Data Directory");
    browser.SetFileType(QStringLiteral("*.*"));
    browser.SetFileType(QStringLiteral("*.xml"));
    browser.OldFolder = home.path();
    CommonCollectorFileBrowser browserWindow(browser);
    shooter.shoot(&browserWindow, QStringLiteral("CommonCollectorFileBrowser"));

    CommonCollectorFolderNotFound missing(utilities, program.msgBox());
    // This path is never created by this program, which gives the not-found dialog a folder to
    // report.
    missing.SetFolder(QStringLiteral("/srv/qor/collector/live"));
    CommonCollectorFolderNotFoundDialog missingWindow(missing);
    shooter.shoot(&missingWindow, QStringLiteral("CommonCollectorFolderNotFound"));
  }
  {
    CommonAskForConfigPassword window(QStringLiteral("50713"), program.msgBox(), HelpOf(program));
    shooter.shoot(&window, QStringLiteral("CommonAskForConfigPassword"));
  }
  {
    CommonChangeConfigPassword window(QStringLiteral("50713"), program.msgBox(), HelpOf(program));
    shooter.shoot(&window, QStringLiteral("CommonChangeConfigPassword"));
  }
  // The exit code is 0 only when every picture was saved. Listed message boxes do not affect it.
  return shooter.failures() == 0 ? 0 : 1;
}
