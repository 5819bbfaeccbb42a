/*
 * Translates an OLE DB connection string into what a Qt SQL driver needs, without contacting a
 * server. The string is parsed once and its provider looked up; the engine then picks the path:
 * SQLite gets a file path and a busy time-out, QPSQL gets host, port, login and libpq options, and
 * each ODBC provider gets a whole ODBC string of fixed pairs plus the pairs no OLE DB key claims.
 * Failures fill a DbError and yield nullopt; the ODBC paths share the closing time-out options.
 */
#include "foundation/db/connection_target.h"

#include <QDir>
#include <climits>

#include "foundation/db/connection_string.h"

namespace qor::db {
namespace {

// Built once on first use and matched case-insensitively; Driver is listed because odbcDriverFor
// consumes it, which keeps it out of the forwarded pairs.
const QStringList& oleDbKeys() {
  static const QStringList keys{QStringLiteral("Provider"),        QStringLiteral("Persist Security Info"),
                                QStringLiteral("Data Source"),     QStringLiteral("Initial Catalog"),
                                QStringLiteral("User ID"),         QStringLiteral("Password"),
                                QStringLiteral("OLE DB Services"), QStringLiteral("Application Name"),
                                QStringLiteral("Database Prefix"), QStringLiteral("Driver")};
  return keys;
}

// The pairs of the string that no OLE DB key claims: the customization meant for the driver.
QList<std::pair<QString, QString>> driverPairs(const ConnectionString& cs) {
  QList<std::pair<QString, QString>> out;
  for (const auto& pair : cs.pairs()) {
    if (!oleDbKeys().contains(pair.first, Qt::CaseInsensitive)) out.append(pair);
  }
  return out;
}

// ODBC attribute value: braced when it could otherwise end the pair early.
QString odbcValue(const QString& value) {
  // Examples: "a;b" gives "{a;b}", "x}y" gives "{x}}y}", " pw" gives "{ pw}"; a plain value stays
  // bare. Only "}" is doubled inside the braces.
  const bool needsBraces = value.contains(u';') || value.contains(u'{') || value.contains(u'}') ||
                           value != value.trimmed();
  if (!needsBraces) return value;
  QString v = value;
  v.replace(QLatin1String("}"), QLatin1String("}}"));
  return u'{' + v + u'}';
}

// libpq keyword value, always quoted so that blanks and quotes survive.
QString libpqValue(const QString& value) {
  QString v = value;
  // Backslashes are doubled before quotes are escaped, else the backslash added for a quote would
  // be doubled too: O'Brien gives 'O\'Brien'.
  v.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  v.replace(QLatin1String("'"), QLatin1String("\\'"));
  return u'\'' + v + u'\'';
}

DbError fail(const char* number, const QString& description) { return DbError::make(QString::fromLatin1(number), description); }

// A schema name becomes a file name: it must not lead out of the Data Source folder.
bool isSafeFileStem(const QString& name) {
  // The caller checks prefix plus name together, so a prefix cannot bring in a separator either;
  // "." and ".." are rejected only as the whole stem.
  return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") &&
         name != QLatin1String("..") && !name.contains(QChar(0));
}

// host, host:port, host,port, /socket/folder, /socket/folder:port
void splitServer(const QString& dataSource, QString* host, int* port) {
  QString ds = dataSource.trimmed();
  *port = -1;
  // A comma always marks a port; a colon does only when it is the sole one or the source is a
  // socket folder. "db1,5433" gives db1 and 5433, "/tmp/x:5433" gives /tmp/x and 5433, and
  // "host:99999" fails the range test and stays whole with port -1.
  int sep = static_cast<int>(ds.lastIndexOf(u','));
  if (sep < 0 && (ds.count(u':') == 1 || ds.startsWith(u'/'))) sep = static_cast<int>(ds.lastIndexOf(u':'));
  if (sep > 0) {
    bool ok = false;
    const int p = ds.mid(sep + 1).trimmed().toInt(&ok);
    if (ok && p > 0 && p < 65536) {
      *port = p;
      ds = ds.left(sep).trimmed();
    }
  }
  *host = ds;
}

QString odbcDriverFor(const Provider& provider, const ConnectionString& cs, const QStringList* registered,
                      DbError* error) {
  QString driver = cs.value(QStringLiteral("Driver")).trimmed();
  // Braces written in the string are stripped because the callers add them back when they write
  // DRIVER={...}.
  if (driver.startsWith(u'{') && driver.endsWith(u'}')) driver = driver.mid(1, driver.size() - 2);
  if (!driver.isEmpty()) return driver;
  // Without a Driver key, the provider's names are matched against the given list or what unixODBC
  // reports; an empty result is the failure the callers test.
  const QStringList known = registered ? *registered : registeredOdbcDrivers();
  driver = pickOdbcDriver(provider, known);
  if (driver.isEmpty()) {
    *error = fail("IM002", QStringLiteral("No ODBC driver for %1 is registered with unixODBC (looked for: %2)")
                               .arg(engineName(provider.engine), provider.odbcDrivers.join(QStringLiteral(", "))));
  }
  return driver;
}

QString odbcString(const QList<std::pair<QString, QString>>& pairs) {
  QString out;
  for (const auto& [key, value] : pairs) out += key + u'=' + odbcValue(value) + u';';
  return out;
}

}  // namespace

QString ConnectionTarget::describe() const {
  // Only QODBC carries the password inside databaseName; the other drivers keep it in password, so
  // their name is shown as is.
  return provider.qtDriver == QLatin1String("QODBC") ? maskPassword(databaseName) : databaseName;
}

std::optional<ConnectionTarget> resolveConnectionTarget(const QString& connectionString, int connectionTimeoutSeconds,
                                                        int commandTimeoutSeconds, DbError* error,
                                                        const QStringList* registeredDrivers) {
  DbError localError;
  // Every write goes through err whether or not the caller passed an error, so the code below
  // never checks for null.
  DbError& err = error ? *error : localError;
  err.clear();
  const ConnectionString cs = ConnectionString::parse(connectionString);
  const QString providerName = cs.value(QStringLiteral("Provider"));
  const Provider* provider = findProvider(providerName);
  if (!provider) {
    QStringList names;
    for (const Provider& p : providerTable()) names << p.name;
    err = fail("IM002", QStringLiteral("Provider '%1' is not known (known providers: %2)")
                            .arg(providerName, names.join(QStringLiteral(", "))));
    return std::nullopt;
  }

  ConnectionTarget t;
  t.provider = *provider;
  t.dataSource = cs.value(QStringLiteral("Data Source"));
  // The key's presence decides, not its value: "Initial Catalog=;" gives an empty schema name
  // instead of falling back to User ID.
  t.schemaName = cs.contains(QStringLiteral("Initial Catalog")) ? cs.value(QStringLiteral("Initial Catalog"))
                                                                 : cs.value(QStringLiteral("User ID"));
  t.commandTimeoutSeconds = qMax(0, commandTimeoutSeconds);
  const QString prefix = cs.value(QStringLiteral("Database Prefix"));
  const QString user = cs.value(QStringLiteral("User ID"));
  const QString password = cs.value(QStringLiteral("Password"));
  const QString appName = cs.value(QStringLiteral("Application Name"));
  if (t.dataSource.trimmed().isEmpty()) {
    err = fail(SqlState::kCannotConnect, QStringLiteral("The connection string names no Data Source"));
    return std::nullopt;
  }

  switch (provider->engine) {
    case Engine::SQLite: {
      if (t.schemaName.isEmpty()) {
        t.databaseName = t.dataSource;
      } else if (!isSafeFileStem(prefix + t.schemaName)) {
        err = fail(SqlState::kInvalidName, QStringLiteral("'%1' cannot name a database file").arg(prefix + t.schemaName));
        return std::nullopt;
      } else {
        // Example: Data Source /data, prefix h1_, catalog PLANT1 gives /data/h1_PLANT1.sqlite.
        t.databaseName = QDir(t.dataSource).filePath(prefix + t.schemaName + QStringLiteral(".sqlite"));
      }
      // The command time-out is how long a statement waits for another writer's lock.
      const qint64 busyMs = t.commandTimeoutSeconds > 0 ? qint64(t.commandTimeoutSeconds) * 1000 : INT_MAX;
      // The 64-bit product keeps large values from overflowing: 30 s gives 30000 ms, 0 gives
      // INT_MAX, and 3000000 s is capped at INT_MAX. SQLite returns here, so the ODBC time-outs
      // below never reach it.
      t.connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMin<qint64>(busyMs, INT_MAX));
      return t;
    }
    case Engine::PostgreSQL: {
      if (t.schemaName.isEmpty()) {
        err = fail(SqlState::kCannotConnect, QStringLiteral("The connection string names no database "
                                                             "(Initial Catalog, or User ID without it)"));
        return std::nullopt;
      }
      splitServer(t.dataSource, &t.hostName, &t.port);
      const QString database = prefix + t.schemaName;
      if (provider->qtDriver == QLatin1String("QPSQL")) {
        t.databaseName = database;
        t.userName = user;
        t.password = password;
        QStringList options;
        if (connectionTimeoutSeconds > 0) options << QStringLiteral("connect_timeout=%1").arg(connectionTimeoutSeconds);
        if (!appName.isEmpty()) options << QStringLiteral("application_name=") + libpqValue(appName);
        for (const auto& [key, value] : driverPairs(cs)) options << key + u'=' + libpqValue(value);
        // Joined with ";" for setConnectOptions; this path returns before the ODBC options at the
        // end.
        t.connectOptions = options.join(u';');
        return t;
      }
      t.odbcDriver = odbcDriverFor(*provider, cs, registeredDrivers, &err);
      if (t.odbcDriver.isEmpty()) return std::nullopt;
      QList<std::pair<QString, QString>> pairs{{QStringLiteral("DRIVER"), u'{' + t.odbcDriver + u'}'},
                                               {QStringLiteral("SERVER"), t.hostName}};
      if (t.port > 0) pairs.append({QStringLiteral("PORT"), QString::number(t.port)});
      pairs.append({QStringLiteral("DATABASE"), database});
      pairs.append({QStringLiteral("UID"), user});
      pairs.append({QStringLiteral("PWD"), password});
      pairs.append(driverPairs(cs));
      // The DRIVER pair is written by hand, already braced, so mid(1) skips it; odbcValue would
      // otherwise brace it a second time.
      t.databaseName = QStringLiteral("DRIVER={%1};").arg(t.odbcDriver) + odbcString(pairs.mid(1));
      break;
    }
    case Engine::SqlServer:
    case Engine::Oracle: {
      t.odbcDriver = odbcDriverFor(*provider, cs, registeredDrivers, &err);
      if (t.odbcDriver.isEmpty()) return std::nullopt;
      QList<std::pair<QString, QString>> pairs;
      if (provider->engine == Engine::SqlServer) {
        pairs.append({QStringLiteral("SERVER"), t.dataSource});
        // DATABASE is written only for a non-empty catalog.
        if (!cs.value(QStringLiteral("Initial Catalog")).isEmpty()) {
          pairs.append({QStringLiteral("DATABASE"), cs.value(QStringLiteral("Initial Catalog"))});
        }
      } else {
        pairs.append({QStringLiteral("DBQ"), t.dataSource});
      }
      pairs.append({QStringLiteral("UID"), user});
      pairs.append({QStringLiteral("PWD"), password});
      // APP goes only to Engine::SqlServer; the other ODBC engine gets no application name.
      if (provider->engine == Engine::SqlServer && !appName.isEmpty()) pairs.append({QStringLiteral("APP"), appName});
      pairs.append(driverPairs(cs));
      t.databaseName = QStringLiteral("DRIVER={%1};").arg(t.odbcDriver) + odbcString(pairs);
      break;
    }
  }
  // ODBC's login time-out is the connection time-out; its connection time-out bounds every
  // request on the connection, which is what the command time-out means.
  QStringList options;
  if (connectionTimeoutSeconds > 0) options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(connectionTimeoutSeconds);
  if (t.commandTimeoutSeconds > 0) options << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(t.commandTimeoutSeconds);
  t.connectOptions = options.join(u';');
  return t;
}

}  // namespace qor::db
