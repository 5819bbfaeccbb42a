/*
 * Test fixtures for the collector. TestDatalog provisions a datalog, either SQLite in a temporary
 * folder or a database on a PostgreSQL test server. It opens sessions, inserts rows, and can make
 * the database unreachable and reachable again. readDataFile parses a written data file into
 * records keyed by node and tag. CollectorWorld builds the configuration, logger, message box
 * handler and datalog, points the settings at them, and wires them into a
 * CustomCollectorSourceReader while recording every activity line. Tests set tags before calling
 * makeReader. The destructor drops the reader before the datalog.
 */
#include "tests/collector/collector_world.h"

#include <QFile>

#include <algorithm>

#include "foundation/core/ini_profile.h"
#include "foundation/db/datalog_provisioner.h"
#include "foundation/db/provisioning.h"
#include "foundation/db/query.h"
#include "common/collector_config_keys.h"
#include "importer/source/reader/qordata_xml_reader.h"

namespace qor::test {
namespace {

// QOR_SOURCE_DIR is joined to the literal at compile time; the provisioner reads its files from
// this folder.
QString deployFolder() { return QStringLiteral(QOR_SOURCE_DIR "/deploy"); }

}  // namespace

const char* datalogEngineName(DatalogEngine engine) {
  // Any engine other than SQLite is named PostgreSQL.
  return engine == DatalogEngine::SQLite ? "SQLite" : "PostgreSQL";
}

// ---- datalog ----------------------------------------------------------------------------------

std::unique_ptr<TestDatalog> TestDatalog::make(DatalogEngine engine, QString* error) {
  std::unique_ptr<TestDatalog> d(new TestDatalog());
  d->engine_ = engine;
  db::DatalogProvisioner provisioner(deployFolder());
  if (engine == DatalogEngine::SQLite) {
    d->folder_ = std::make_shared<QTemporaryDir>();
    // For SQLite the Data Source is the temporary folder and the catalog is the file name RSLinx
    // without its extension.
    d->dataSource_ = d->folder_->path();
    d->catalog_ = QStringLiteral("RSLinx");
    if (!provisioner.createSqliteDatalog(d->folder_->filePath(QStringLiteral("RSLinx.sqlite")))) {
      *error = provisioner.lastError().text();
      return nullptr;
    }
    return d;
  }
  d->server_ = postgresTestServer(error);
  if (!d->server_) return nullptr;
  // Data Source is "socketDir:port".
  d->dataSource_ = QStringLiteral("%1:%2").arg(d->server_->socketDir).arg(d->server_->port);
  // The unique prefix keeps the databases of different tests apart on the same server.
  d->catalog_ = uniqueDatabasePrefix() + QStringLiteral("RSLinx");
  d->user_ = d->server_->adminUser;
  d->password_ = d->server_->adminPassword;
  if (!provisioner.createPostgresDatalog(adminConnectionString(*d->server_), d->catalog_)) {
    *error = provisioner.lastError().text();
    return nullptr;
  }
  return d;
}

TestDatalog::~TestDatalog() {
  // The test's session ends first. On a server, comeBack re-allows connections that goAway may
  // have disabled, and FORCE ends any remaining sessions before the drop.
  session_.reset();
  if (server_) {
    comeBack();
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::quotePgIdentifier(catalog_)));
  }
}

QString TestDatalog::provider() const {
  return engine_ == DatalogEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

db::Connection& TestDatalog::session() {
  // Opens again when there is no session or it was closed, for example after dropSessions. A
  // failed open is recorded as a test failure, but the connection is still returned.
  if (!session_ || !session_->isOpen()) {
    session_ = std::make_unique<db::Connection>(
        QStringLiteral("Provider=%1;Data Source=%2;Initial Catalog=%3;User ID=%4;Password=%5;")
            .arg(provider(), dataSource_, catalog_, user_, password_));
    EXPECT_TRUE(session_->open()) << session_->lastError().text().toStdString();
  }
  return *session_;
}

bool TestDatalog::execAdmin(const QString& sql) {
  // Every admin statement uses a fresh admin connection, and server_ must be set.
  db::Connection admin(adminConnectionString(*server_));
  if (!admin.open()) {
    ADD_FAILURE() << admin.lastError().text().toStdString();
    return false;
  }
  const bool ok = admin.execute(sql);
  EXPECT_TRUE(ok) << sql.toStdString() << ": " << admin.lastError().text().toStdString();
  return ok;
}

int TestDatalog::addTag(const QString& name) {
  // Indexes are handed out in order; the post-increment returns the current value.
  const int index = nextTagIndex_++;
  EXPECT_TRUE(session().execute(QStringLiteral("INSERT INTO TagTable (TagIndex, TagName) VALUES (?, ?)"), {index, name}))
      << session().lastError().text().toStdString();
  return index;
}

void TestDatalog::insert(const QString& table, const std::vector<DatalogRow>& rows,
                         const std::vector<DateTime>* naiveTimes) {
  db::Connection& c = session();
  const bool text = table == QLatin1String("StringTable");
  // PostgreSQL casts the text to timestamp; SQLite stores the text as given.
  const QString time = engine_ == DatalogEngine::SQLite ? QStringLiteral("?") : QStringLiteral("CAST(? AS timestamp)");
  const QString sql = QStringLiteral("INSERT INTO %1 (DateAndTime, Millitm, TagIndex, Val, Status, Marker) "
                                     "VALUES (%2, ?, ?, ?, ' ', ' ')")
                          .arg(table, time);
  // All rows go in one transaction. A failing ASSERT returns early and leaves it uncommitted.
  ASSERT_TRUE(c.beginTransaction()) << c.lastError().text().toStdString();
  for (size_t i = 0; i < rows.size(); ++i) {
    const DatalogRow& r = rows[i];
    // Explicit naiveTimes win, and they need at least rows.size() entries. Otherwise keepsUtc
    // decides between the UTC time and its local conversion.
    const DateTime naive = naiveTimes ? (*naiveTimes)[i] : (keepsUtc ? r.utc : r.utc.utcToLocal());
    QVariant value = r.value;
    // An invalid value becomes a typed null: a string for StringTable and a double for any other
    // table.
    if (!value.isValid()) value = QVariant(QMetaType(text ? QMetaType::QString : QMetaType::Double));
    ASSERT_TRUE(c.execute(sql, {naive.toText(DateFormat::Sql), r.millitm, r.tagIndex, value}))
        << c.lastError().text().toStdString();
  }
  ASSERT_TRUE(c.commit()) << c.lastError().text().toStdString();
}

void TestDatalog::dropSessions() {
  ASSERT_TRUE(server_);
  session_.reset();
  // Ends every backend on this catalog except the admin connection's own.
  execAdmin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = %1 "
                           "AND pid <> pg_backend_pid()")
                .arg(db::quotePgLiteral(catalog_)));
}

void TestDatalog::goAway() {
  if (server_) {
    // PostgreSQL refuses new connections and then ends the existing ones. SQLite renames both
    // tables so that queries against them fail; comeBack reverses either change.
    execAdmin(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(db::quotePgIdentifier(catalog_)));
    dropSessions();
    return;
  }
  for (const char* t : {"FloatTable", "StringTable"}) {
    EXPECT_TRUE(session().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(QLatin1String(t))));
  }
}

void TestDatalog::comeBack() {
  if (server_) {
    execAdmin(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(db::quotePgIdentifier(catalog_)));
    return;
  }
  for (const char* t : {"FloatTable", "StringTable"}) {
    EXPECT_TRUE(session().execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(QLatin1String(t))));
  }
}

std::optional<int> TestDatalog::countRows(const QString& table) {
  db::Query q(session());
  // nullopt when the query fails or returns no row, for example while the table is renamed away.
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next()) return std::nullopt;
  return q.value(0).toInt();
}

// ---- data files -------------------------------------------------------------------------------

const std::vector<FileRecord>& ReadBackFile::of(const QString& node, const QString& tag) const {
  // A static empty vector lets a reference be returned for an unknown node and tag.
  static const std::vector<FileRecord> none;
  const auto it = records.find({node, tag});
  return it == records.end() ? none : it->second;
}

int ReadBackFile::recordCount() const {
  int n = 0;
  // Totals the records of every node and tag pair.
  for (const auto& [key, list] : records) n += static_cast<int>(list.size());
  return n;
}

ReadBackFile readDataFile(const QString& path, const QString& dataFileKey) {
  ReadBackFile file;
  QordataXMLReader reader(dataFileKey);
  // Stops at the first failure with error set. ok becomes true only after every tag was read.
  if (!reader.InitFile(path)) {
    file.error = reader.ErrorText();
    return file;
  }
  file.nodes = reader.nodes();
  for (const QString& node : file.nodes) {
    file.tagsOfNode[node] = reader.tags(node);
    for (const QString& tag : file.tagsOfNode[node]) {
      std::vector<DataFileRecord> records;
      if (!reader.GetDataByTag(node, tag, &records)) {
        file.error = QStringLiteral("no records for %1/%2").arg(node, tag);
        return file;
      }
      auto& out = file.records[{node, tag}];
      // Only each record's d and v are kept.
      for (const DataFileRecord& r : records) out.push_back({r.d, r.v});
    }
  }
  file.ok = true;
  return file;
}

// ---- world ------------------------------------------------------------------------------------

CollectorWorld::CollectorWorld(DatalogEngine engine) {
  logger.setLogPath(folder.filePath(QStringLiteral("log")));
  logger.setEnabled(true);
  logger.setBufferLength(1);
  msgBox.setSilentOperation(true);
  msgBox.setLogHandler(&logger);
  config.setLogHandler(&logger);
  // The settings are defined first, so the set calls below overwrite their defaults.
  DefineCommonCollectorSettings(config, folder.path());
  DefineCustomCollectorSettings(config);
  QDir(folder.path()).mkpath(QStringLiteral("live"));
  QDir(folder.path()).mkpath(QStringLiteral("historical"));
  set("COLLECTOR_OPTIONS\\XML_LIVE_FILE_PATH", liveFolder());
  set("COLLECTOR_OPTIONS\\XML_HISTORICAL_FILE_PATH", historicalFolder());
  datalog = TestDatalog::make(engine, &error);
  // When provisioning fails, error holds the reason and the connection settings stay unset.
  if (!datalog) return;
  set("M52904\\CSR_CONNECTION_PROVIDER", datalog->provider());
  set("M52904\\CSR_CONNECTION_DATASOURCE", datalog->dataSource());
  set("M52904\\CSR_CONNECTION_CATALOG", datalog->catalog());
  set("M52904\\CSR_CONNECTION_USERID", datalog->user());
  set("M52904\\CSR_CONNECTION_PASSWORD", datalog->password());
}

CollectorWorld::~CollectorWorld() {
  reader.reset();  // its session ends before the datalog goes
  datalog.reset();
}

void CollectorWorld::setTags(const QStringList& keys) {
  set("M52904\\TAGCOUNT", QString::number(keys.size()));
  // TAG keys are numbered from 1. For example, {"x", "y"} gives TAGCOUNT=2, TAG1=x and TAG2=y.
  for (int i = 0; i < keys.size(); ++i) config.setItem(QStringLiteral("M52904\\TAG%1").arg(i + 1), keys[i]);
}

CustomCollectorSourceReader& CollectorWorld::makeReader(bool serviceMode) {
  // Any earlier reader and its session are destroyed before the new one is built.
  reader.reset();
  CollectorSourceServices services{config,
                                   logger,
                                   msgBox,
                                   clock,
                                   [this](const QString& line, int level) {
                                     // Every activity line is kept for the assertions and also
                                     // written to the log.
                                     activity.emplace_back(line, level);
                                     logger.WriteLog(line, level);
                                   },
                                   folder.path(),
                                   kDataFileKey,
                                   ProgramIdentity{QStringLiteral("Zintra_M52904_Collector"), QStringLiteral("m52904"),
                                                   QStringLiteral("1.0.1"), folder.path()},
                                   nullptr,
                                   &events,
                                   serviceMode};
  reader = std::make_unique<CustomCollectorSourceReader>(services);
  // Init runs before the reader is returned, so callers get it ready to use.
  reader->Init();
  return *reader;
}

void CollectorWorld::writeIni(const QString& text) {
  QFile f(iniPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file's content is replaced and written as UTF-8.
  f.write(text.toUtf8());
}

QString CollectorWorld::iniValue() const {
  // Empty when the section or the key is missing.
  return IniProfile(iniPath()).readString(QStringLiteral("SETTINGS"), QStringLiteral("LASTRUNDATE")).value_or(QString());
}

QString CollectorWorld::fileName(const DateTime& utcHour) {
  // For example, "2024-01-31 14:00:00" cut to 13 characters is "2024-01-31 14", which becomes
  // "20240131_14Z.xml".
  return utcHour.toText(DateFormat::Sql).left(13).remove(u'-').replace(u' ', u'_') + QStringLiteral("Z.xml");
}

QStringList CollectorWorld::liveFiles() const {
  // Sorted by name, which for these hour-stamped names is also time order.
  return QDir(liveFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

bool CollectorWorld::logged(const QString& line) const {
  return std::any_of(activity.begin(), activity.end(), [&](const auto& a) { return a.first == line; });
}

std::string CollectorWorld::activityText() const {
  std::string text;
  for (const auto& [line, level] : activity) {
    // Only lines at level 1 or lower are kept, so the level-2 trace lines are left out.
    if (level <= 1) text += line.toStdString() + '\n';
  }
  return text;
}

bool CollectorWorld::loggedStartingWith(const QString& start) const {
  return std::any_of(activity.begin(), activity.end(), [&](const auto& a) { return a.first.startsWith(start); });
}

}  // namespace qor::test
