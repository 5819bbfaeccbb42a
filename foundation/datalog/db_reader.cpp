/*
 * Lists datalog tags and table columns through a db::Connection that the reader owns.
 * InitConnection validates and stores the settings, has ConfigCnn apply the string from
 * GetConnectionString, and opens. GetAllTags then calls getTagTable once per tag on the same
 * connection, so a tag list costs one query plus one per distinct tag name. Failures are logged
 * and answered with 0, or with the FloatTable default, and none of them throws.
 */
#include "foundation/datalog/db_reader.h"

#include "foundation/db/connection.h"
#include "foundation/db/connection_string.h"
#include "foundation/db/identifiers.h"
#include "foundation/db/query.h"
#include "foundation/db/sql_dialect.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

constexpr const char* kFloatTable = "FloatTable";
constexpr const char* kStringTable = "StringTable";

}  // namespace

DBReader::DBReader(QorLoggerTXT* logger, LogActivity logActivity, const QString& productName)
    : logger_(logger), logActivity_(std::move(logActivity)), productName_(productName) {}

DBReader::~DBReader() = default;

void DBReader::log(const QString& line, int level) const {
  // With a null logger, lines are dropped without a trace.
  if (logger_) logger_->WriteLog(line, level);
}

void DBReader::logError(const QString& operation, const QString& number, const QString& description) const {
  // The "Error getting all tags" wording is used for every operation, including getTagTable and
  // GetAllColumns.
  log(operation + QStringLiteral(": Error getting all tags: (") + number + QStringLiteral(") ") + description, 0);
}

QString DBReader::GetConnectionString() const {
  // Any database type other than 1 logs and returns the empty string.
  const QString text = settings_.databaseType == 1 ? settings_.oleDbConnectionString(productName_) : QString();
  // Only the logged copy has the password masked; the returned string keeps it.
  log(QStringLiteral("Connection string ") + db::maskPassword(text), 3);
  return text;
}

void DBReader::ConfigCnn() { settings_.configure(*connection_, GetConnectionString()); }

bool DBReader::InitConnection(const db::ConnectionSettings& settings) {
  // The connection is replaced before validation, so refused settings still drop any previous
  // connection and leave a new unopened one.
  connection_ = std::make_unique<db::Connection>();
  std::optional<db::ConnectionSettings> kept = settings.validated();
  if (!kept) return false;
  // Forced off on the stored copy, whatever the caller's settings say.
  kept->persistSecurityInfo = false;
  settings_ = *kept;
  ConfigCnn();
  if (connection_->open()) return true;
  const QString line = QStringLiteral("ERROR: Not able to connect to database: ") + connection_->lastError().description;
  // A failed open is reported through the activity routine, not through log().
  WriteActivityLine(logActivity_, logger_, line, 0);
  return false;
}

void DBReader::CloseConnectionDiscardError() {
  if (connection_) connection_->close();
}

void DBReader::DestroyConnection() {
  CloseConnectionDiscardError();
  connection_.reset();
}

int32_t DBReader::GetAllTags(QStringList& list) {
  const QString query = QStringLiteral("select distinct TagName From TagTable where TagName is not null");
  log(QStringLiteral("GetAllTags query: ") + query, 3);
  // Only a missing connection is caught here; a closed one is left to the query.
  if (!connection_) {
    logError(QStringLiteral("GetAllTags"), QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return 0;
  }
  db::Query tags(*connection_);
  if (!tags.exec(query)) {
    logError(QStringLiteral("GetAllTags"), tags.lastError().number, tags.lastError().description);
    return 0;
  }
  log(QStringLiteral("GetAllTags, Successfully retrieved tags"), 9);
  // The list is sized from rowCount and filled by index from 0, so three tags fill list[0] to
  // list[2].
  const int32_t count = tags.rowCount();
  // Returning before the assignment leaves the caller's list untouched when TagTable has no names.
  if (count == 0) return 0;
  list = QStringList(count);
  for (int32_t i = 0; tags.next(); ++i) {
    const QString name = tags.value(0).toString();
    // E.g. tag "Pump1" with a StringTable row gives "[StringTable].Pump1".
    list[i] = u'[' + getTagTable(name) + QStringLiteral("].") + name;
  }
  return count;
}

QString DBReader::getTagTable(const QString& name) {
  if (!connection_ || !connection_->isOpen()) {
    logError(QStringLiteral("getTagTable"), QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    // FloatTable is answered both for a closed connection and for a failed query, so only the log
    // tells such an error apart from a float tag.
    return QLatin1String(kFloatTable);
  }
  // The tag name is a bound parameter, never part of the statement.
  const QString sql = db::selectFirstRow(*connection_->engine(), QStringLiteral("StringTable.TagIndex"),
                                         QStringLiteral("StringTable, TagTable"),
                                         QStringLiteral("StringTable.TagIndex = TagTable.TagIndex AND TagTable.TagName = ?"));
  db::Query q(*connection_);
  if (!q.exec(sql, {name})) {
    logError(QStringLiteral("getTagTable"), q.lastError().number, q.lastError().description);
    return QLatin1String(kFloatTable);
  }
  // Any returned row makes the tag a string tag.
  return QLatin1String(q.rowCount() > 0 ? kStringTable : kFloatTable);
}

int32_t DBReader::GetAllColumns(const QString& table, QStringList& list) {
  // The table name is checked before it goes into the statement, because unlike the tag name it
  // cannot be a bound parameter.
  if (!db::isSafeIdentifier(table)) {
    logError(QStringLiteral("GetAllColumns"), QString::fromLatin1(db::SqlState::kInvalidName),
             QStringLiteral("Invalid table name '%1'").arg(table));
    return 0;
  }
  if (!connection_ || !connection_->isOpen()) {
    logError(QStringLiteral("GetAllColumns"), QString::fromLatin1(db::SqlState::kNotOpen), QStringLiteral("The connection is not open"));
    return 0;
  }
  db::Query q(*connection_);
  // Selecting every column of the first row is enough to learn the column names.
  if (!q.exec(db::selectFirstRow(*connection_->engine(), QStringLiteral("*"), table))) {
    logError(QStringLiteral("GetAllColumns"), q.lastError().number, q.lastError().description);
    return 0;
  }
  // A table with no rows answers 0 and leaves list unchanged, although its columns exist.
  if (q.rowCount() == 0) return 0;
  // The names are appended to what list already holds. The return value is this query's column
  // count, not the list's new size.
  list << q.columnNames();
  return q.columnCount();
}

}  // namespace qor
