/*
 * Builds a disposable import environment in a temporary folder: the started program with its
 * configuration and log, a host database on SQLite or PostgreSQL, and a data folder. Tests call
 * Provision, then WriteData, then Run. Rows, RootRows and LogLines read the results back through
 * new connections and the log file. Failures are stored in error_ and signalled by the return
 * value rather than thrown.
 */
#include "tests/e2e_import/e2e_world.h"

#include <QFile>

#include "foundation/db/host_provisioner.h"
#include "foundation/db/query.h"
#include "foundation/db/sql_values.h"
#include "importer/target/connection/connection_manager.h"
#include "tests/e2e_import/e2e_data_files.h"
#include "tests/support/postgres_test_cluster.h"

namespace qor::e2e {

// Any engine other than SQLite is named PostgreSQL.
const char* EngineName(HostEngine engine) { return engine == HostEngine::SQLite ? "SQLite" : "PostgreSQL"; }

// Returns the table of the first entry whose code string contains varType. For example, "H" is
// found in "HNB", giving DATADDH. A code found in no entry falls back to DATATBL.
QString TableOf(const QString& varType) {
  static const std::pair<const char*, const char*> tables[] = {
      {"PCT", "DATATBL"}, {"4GE", "DATADD4"}, {"HNB", "DATADDH"}, {"3WQ", "DATADD3"},
      {"FVX", "DATADDF"}, {"5YR", "DATADD5"}, {"1SA", "DATADD1"}, {"908", "DATADDX"}};
  for (const auto& [codes, table] : tables) {
    if (QString::fromLatin1(codes).contains(varType)) return QString::fromLatin1(table);
  }
  return QStringLiteral("DATATBL");
}

// Every failure returns early and leaves error_ set, so callers must check error() before using
// the world. An invalid folder leaves program_ null.
ImportWorld::ImportWorld(HostEngine engine, const DateTime& now, bool serviceProcess)
    : engine_(engine), clock_(now) {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("no temporary folder");
    return;
  }
  ProgramOptions options;
  options.programFolder = dir_.path();
  options.programName = QStringLiteral("m30871");
  options.clock = &clock_;
  program_ = std::make_unique<ImporterProgram>(std::move(options));
  // The start mode depends on serviceProcess.
  if (!program_->Start(serviceProcess ? QStringLiteral("NTSERVICE") : QStringLiteral("E2E"))) {
    error_ = QStringLiteral("start-up failed");
    return;
  }
  // Every attempt at once: the recovery waits are measured by their lines, not by the clock.
  Set("SOURCE\\RECOVERY\\SECONDS", QStringLiteral("0"));
  Set("TARGET\\RECOVERY\\SECONDS", QStringLiteral("0"));
  Set("M30871\\PATH", dataFolder());
  Set("OPTIONS\\LOG_VERBOSITY", QStringLiteral("3"));
  log().setVerbosity(3);
  // The data folder has to exist before WriteData writes into it. Tests may rename or delete it
  // afterwards.
  QDir().mkpath(dataFolder());
}

// Skipped when program_ was never created, because there is no log to close.
ImportWorld::~ImportWorld() {
  if (program_) log().closeLog();
}

void ImportWorld::Set(const char* key, const QString& value) { config().setItem(QString::fromLatin1(key), value); }
QString ImportWorld::Get(const char* key) const { return config().item(QString::fromLatin1(key)); }

// Creates the host under the temporary folder, then points the host connection settings at it.
bool ImportWorld::ProvisionSqlite(const QStringList& facilities) {
  const QString folder = dir_.filePath(QStringLiteral("host"));
  db::HostProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  if (!provisioner.createSqliteHost(folder, facilities)) {
    error_ = provisioner.lastError().text();
    return false;
  }
  Set("ZINTRA\\ZINTRA_CONNECTION_PROVIDER", QStringLiteral("SQLite"));
  Set("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE", folder);
  Set("ZINTRA\\ZINTRA_CONNECTION_CUSTOMIZATIONS", QString());
  return true;
}

bool ImportWorld::ProvisionPostgres(const QStringList& facilities) {
  QString error;
  const std::optional<test::PostgresServer> server = test::postgresTestServer(&error);
  if (!server) {
    error_ = error;
    return false;
  }
  // The prefix is recorded in the connection customizations, so every later connection reaches the
  // databases created here.
  const QString prefix = test::uniqueDatabasePrefix();
  db::HostProvisioner provisioner(QStringLiteral(QOR_SOURCE_DIR "/deploy"));
  if (!provisioner.createPostgresHost(test::adminConnectionString(*server), secrets().hostSchemaPassword, facilities,
                                      prefix)) {
    error_ = provisioner.lastError().text();
    return false;
  }
  Set("ZINTRA\\ZINTRA_CONNECTION_PROVIDER", QStringLiteral("PostgreSQL"));
  Set("ZINTRA\\ZINTRA_CONNECTION_DATASOURCE", QStringLiteral("%1:%2").arg(server->socketDir).arg(server->port));
  Set("ZINTRA\\ZINTRA_CONNECTION_CUSTOMIZATIONS", QStringLiteral("Database Prefix=") + prefix + QStringLiteral(";"));
  return true;
}

// Sets the database type and the collector id, creates the host and seeds the collector through
// the root connection. It then names each facility in the root database and seeds it through that
// facility's own connection. The first failure stops the loop with error_ set.
bool ImportWorld::Provision(const SeedCollector& collector, const QList<SeedFacility>& facilities) {
  QStringList ids;
  for (const SeedFacility& f : facilities) ids << f.id;
  Set("ZINTRA\\ZINTRA_CONNECTION_DBTYPE", QStringLiteral("2"));
  Set("ZINTRA\\G2_SERVER_INTERFACE_ID", QString::number(collector.interfaceId));
  if (!(engine_ == HostEngine::SQLite ? ProvisionSqlite(ids) : ProvisionPostgres(ids))) return false;
  db::DbError error;
  std::unique_ptr<db::Connection> root = Root();
  if (!root || !ImportHostSeed::SeedCollector(*root, collector, &error)) {
    error_ = QStringLiteral("seeding the collector: ") + error.text();
    return false;
  }
  for (const SeedFacility& f : facilities) {
    std::unique_ptr<db::Connection> facility = Facility(f.id);
    if (!ImportHostSeed::NameFacility(*root, f, &error) || !facility ||
        !ImportHostSeed::SeedFacility(*facility, f, &error)) {
      error_ = QStringLiteral("seeding ") + f.id + QStringLiteral(": ") + error.text();
      return false;
    }
  }
  return true;
}

bool ImportWorld::WriteData(const DateTime& firstHour, int hours) {
  QString error;
  if (!WriteDataFiles(dataFolder(), dir_.path(), firstHour, hours, secrets().dataFileKey, &error)) {
    error_ = error;
    return false;
  }
  return true;
}

// The given sleep is installed before each run, so recovery waits go through it.
ImportRunResult ImportWorld::Run(const ImportRequest& request, const ImportObserver& observer,
                                 std::function<void(int64_t)> sleep) {
  program_->setSleep(std::move(sleep));
  return RunCompleteImport(*program_, request, observer);
}

// Builds a new connection manager from the current configuration on each call. It returns null if
// the manager cannot be initialised or the connection does not open, and the open error is kept in
// error_.
std::unique_ptr<db::Connection> ImportWorld::Open(bool root, const QString& facilityId) {
  ConnectionManager manager(secrets());
  int16_t dbType = 0;  // the test's own connection: the program's DbType stays as the imports set it
  if (!InitConnectionManager(manager, config(), dbType)) return nullptr;
  auto connection = std::make_unique<db::Connection>();
  if (root) {
    manager.ConfigCnn4QORROOT(*connection);
  } else {
    manager.ConfigCnn4FACILITY(*connection, facilityId);
  }
  if (!connection->open()) {
    error_ = connection->lastError().text();
    return nullptr;
  }
  return connection;
}

std::unique_ptr<db::Connection> ImportWorld::Root() { return Open(true, QString()); }
std::unique_ptr<db::Connection> ImportWorld::Facility(const QString& facilityId) { return Open(false, facilityId); }

QList<StoredRow> ImportWorld::Rows(const QString& facilityId, const QString& table, int32_t varid) {
  QList<StoredRow> rows;
  std::unique_ptr<db::Connection> c = Facility(facilityId);
  if (!c) return rows;
  db::Query q(*c);
  // The table name is formatted into the SQL text, while varid is bound as a parameter.
  if (!q.exec(QStringLiteral("SELECT DATESTAMP, CURVALUE, TEXTVALUE, STATUS, AUDITUSER FROM %1 WHERE VARID = ? "
                             "ORDER BY DATESTAMP")
                  .arg(table),
              {varid})) {
    error_ = q.lastError().text();
    return rows;
  }
  while (q.next()) {
    StoredRow r;
    // A missing date becomes a default DateTime. value is set only when CURVALUE is not null.
    r.datestamp = q.dateValue(QStringLiteral("DATESTAMP")).value_or(DateTime());
    if (!q.isNull(1)) r.value = q.value(1).toDouble();
    r.text = q.value(2).toString();
    r.status = q.value(3).toInt();
    r.auditUser = q.value(4).toString();
    rows << r;
  }
  return rows;
}

// Each row becomes its columns joined by '|', for example "PLANT1|2026-03-10 05:00:00". Other
// columns are trimmed text.
QStringList ImportWorld::RootRows(const QString& sql) {
  QStringList rows;
  std::unique_ptr<db::Connection> c = Root();
  if (!c) return rows;
  db::Query q(*c);
  if (!q.exec(sql)) {
    error_ = q.lastError().text();
    return rows;
  }
  while (q.next()) {
    QStringList columns;
    for (int i = 0; i < q.columnCount(); ++i) {
      const std::optional<DateTime> date = db::toDateTime(q.value(i));
      // A column counts as a date if it is typed QDateTime, or if it converts to a date and its
      // text contains ':'. Without a colon it stays as text.
      const bool isDate = q.value(i).typeId() == QMetaType::QDateTime ||
                          (date && q.value(i).toString().contains(QLatin1Char(':')));
      columns << (isDate ? date->toText(DateFormat::Sql) : q.value(i).toString().trimmed());
    }
    rows << columns.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList ImportWorld::LogLines() const {
  QStringList lines;
  QFile file(program_->log().currentFilePath());
  if (!file.open(QIODevice::ReadOnly)) return lines;
  // Lines end in CR LF.
  QStringList raw = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  // The file's final line break leaves an empty last element, which is dropped here.
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  for (const QString& line : raw) {
    // "hh:mm:ss : message"; a message may go on over further lines.
    if (line.size() >= 11 && line.at(2) == QLatin1Char(':') && line.mid(8, 3) == QStringLiteral(" : ")) {
      lines << line.mid(11);
    } else if (!lines.isEmpty()) {
      lines.last() += QLatin1Char('\n') + line;
    }
  }
  return lines;
}

}  // namespace qor::e2e
