/*
 * Builds and tears down the environment a collector window test runs in. The constructor creates
 * the folders inside the temporary root and saves the XDG runtime and configuration variables
 * before pointing them there. It then marks the collector service running, seeds settings and
 * writes an empty datalog. A test may then rewrite the datalog or the settings map and call start,
 * which copies the map into the configuration file before creating the program and the window
 * context; this is the only place the map reaches a file. The destructor releases those objects
 * and restores the environment.
 */
#include "tests/collector_ui/collector_ui_world.h"

#include <QDir>
#include <QFile>

#include "common/collector_config_keys.h"
#include "foundation/db/connection.h"
#include "foundation/db/datalog_provisioner.h"

namespace qor::test {

CollectorUiWorld::CollectorUiWorld()
    : savedRuntime_(qgetenv("XDG_RUNTIME_DIR")), savedConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
  QDir().mkpath(liveFolder());
  QDir().mkpath(historicalFolder());
  QDir().mkpath(runtimeFolder());
  // The XDG base directory rules expect the runtime folder to be accessible to its owner only,
  // mode 0700.
  QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtimeFolder().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
  services.setService(QLatin1String(kServiceName), ServiceState::kRunning);
  settings[QStringLiteral("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH")] = liveFolder();
  settings[QStringLiteral("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH")] = historicalFolder();
  settings[QStringLiteral("M52904\\CSR_CONNECTION_PROVIDER")] = QStringLiteral("SQLite");
  // The data source folder and the catalog name point at the database file writeDatalog creates in
  // the collector folder.
  settings[QStringLiteral("M52904\\CSR_CONNECTION_DATASOURCE")] = collectorFolder();
  settings[QStringLiteral("M52904\\CSR_CONNECTION_CATALOG")] = QStringLiteral("RSLinx");
  settings[QStringLiteral("COLLECTOR_OPTIONS\\LOG_VERBOSITY")] = QStringLiteral("1");
  // No tags and an empty range: a valid datalog exists even for tests that write none.
  writeDatalog({}, clock.now(), clock.now());
}

CollectorUiWorld::~CollectorUiWorld() {
  // The order is context, then reader source, then program: the context refers to both, and the
  // reader source wraps the program's reader. Resetting them here finishes before the environment
  // is restored.
  context_.reset();
  readerSource_.reset();
  program_.reset();
  qputenv("XDG_RUNTIME_DIR", savedRuntime_);
  qputenv("XDG_CONFIG_HOME", savedConfigHome_);
}

void CollectorUiWorld::writeDatalog(const QStringList& tagKeys, const DateTime& from, const DateTime& to) {
  const QString file = collectorFolder() + QStringLiteral("/RSLinx.sqlite");
  // Each call starts from a new file, so earlier tags and rows are gone. An ASSERT failure returns
  // from this function before the settings are touched.
  QFile::remove(file);
  db::DatalogProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  ASSERT_TRUE(provisioner.createSqliteDatalog(file)) << provisioner.lastError().text().toStdString();
  db::Connection c(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=RSLinx;").arg(collectorFolder()));
  ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
  ASSERT_TRUE(c.beginTransaction());
  for (int i = 0; i < tagKeys.size(); ++i) {
    const QString key = tagKeys[i];
    const bool text = key.startsWith(QStringLiteral("[StringTable]"));
    // The name is what follows the first "].": "[StringTable].Pump4\Mode" gives "Pump4\Mode".
    const QString name = key.mid(key.indexOf(QStringLiteral("].")) + 2);
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"), {i + 1, name}));
    const QString sql = QStringLiteral("INSERT INTO %1 (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                       "VALUES (?, 0, ?, ?, ' ', ' ')")
                            .arg(text ? QStringLiteral("StringTable") : QStringLiteral("FloatTable"));
    int minute = 0;
    // Writes one row per minute in the half-open range [from, to): from 10:00 to 10:03 writes
    // minutes 0, 1 and 2, and the second tag's float at minute 2 is 2.2.
    for (DateTime at = from; at < to; at = at.addMinutes(1), ++minute) {
      const QVariant value =
          text ? QVariant(QStringLiteral("STATE %1").arg(minute)) : QVariant(minute + (i + 1) / 10.0);
      ASSERT_TRUE(c.execute(sql, {at.toText(DateFormat::Sql), i + 1, value})) << c.lastError().text().toStdString();
    }
  }
  ASSERT_TRUE(c.commit());
  settings[QStringLiteral("M52904\\TAGCOUNT")] = QString::number(tagKeys.size());
  // Keys are 1-based like TagIndex. Keys above the new count that an earlier call left behind stay
  // in the map.
  for (int i = 0; i < tagKeys.size(); ++i) settings[QStringLiteral("M52904\\TAG%1").arg(i + 1)] = tagKeys[i];
}

bool CollectorUiWorld::start(const QString& commandLine) {
  {
    // Each file is read so stored values stay, then updated from this object and saved; any
    // failure returns false before a program exists. The block ends both configuration objects
    // before the program is created.
    QorConfiguration proxy;
    proxy.setPath(collectorFolder() + QStringLiteral("/m52904.proxy.xml"));
    DefineCollectorProxyKeys(proxy);
    if (!proxy.ReadConfig()) return false;
    proxy.setItem(QLatin1String(CollectorKeys::kProxyUseInterfaceConfig), proxyUseInterfaceConfig);
    proxy.setItem(QLatin1String(CollectorKeys::kProxyStartAsService), proxyStartAsService);
    if (!proxy.SaveConfig()) return false;
    QorConfiguration config;
    config.setPath(collectorFolder() + QStringLiteral("/m52904.xml"));
    DefineCommonCollectorSettings(config, collectorFolder());
    DefineCustomCollectorSettings(config);
    if (!config.ReadConfig()) return false;
    for (const auto& [key, value] : settings) config.setItem(key, value);
    if (!config.SaveConfig()) return false;
  }
  ProgramOptions options;
  options.programFolder = collectorFolder();
  options.clock = &clock;
  options.activityList = {10000, ActivityListLimits::kNever};
  program_ = std::make_unique<CollectorProgram>(std::move(options), &services);
  program_->core().setMessageBoxPresenter(&presenter);
  program_->setEventPump(&events);
  // After a failed Start no context is built, so context() is only usable after start returned
  // true.
  if (!program_->Start(commandLine)) return false;
  readerSource_ = std::make_unique<SourceReaderRunSource>(*program_->reader());
  CollectorRunSource& source = fakeSource ? *fakeSource : *readerSource_;
  context_.reset(new CollectorWindowContext{
      *program_, source, services, commandLine, QStringLiteral("/opt/zintra/collector/m52904"),
      [this](const QString& program, const QStringList& arguments, QString* error) {
        // Records every request, then reports launchSucceeds; it fills the error text only on
        // failure and only when a pointer is given.
        launches << Launch{program, arguments};
        if (!launchSucceeds && error) *error = QStringLiteral("No such file or directory");
        return launchSucceeds;
      },
      [](const QUrl&) { return true; }, trayAvailable, [](int) {}});
  return true;
}

QString CollectorUiWorld::logText() const {
  QString text;
  // Files are read in QDir's default name order; an unopenable file is skipped, and a missing
  // folder gives an empty text.
  for (const QString& name : QDir(collectorFolder() + QStringLiteral("/log")).entryList(QDir::Files)) {
    QFile f(collectorFolder() + QStringLiteral("/log/") + name);
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll());
  }
  return text;
}

}  // namespace qor::test
