/*
 * Builds and drives the two DatalogRowWriter implementations. make picks SqliteRowWriter when the
 * connection is SQLite and Qt's driver handle comes from the same sqlite3 library version.
 * Otherwise it picks QtRowWriter, with 500 rows per batch for PostgreSQL and 300 for the rest.
 * Each writer prepares, for each table, a many-row and a one-row insert up front. add queues a row
 * for its table and runs the many-row statement each time a batch fills, while flush sends the
 * leftovers one by one through the one-row statement. Queued rows keep the caller's time pointer,
 * so the text must outlive the next flush.
 */
#include "tools/m52904ctl/datalog_row_writer.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <vector>

#include "foundation/db/connection.h"
#include "foundation/db/db_error.h"

namespace qor::ctl {
namespace {

// Index 0 is FloatTable and 1 StringTable, the same order add uses to pick from tables_ by
// stringTable.
constexpr const char* kTables[] = {"FloatTable", "StringTable"};

// "INSERT INTO <table> (DateAndTime, Millitm, TagIndex, Val) VALUES (<t>, 0, ?, ?), ..." for rows rows.
QString InsertStatement(const char* table, int rows, const QString& timeParameter) {
  QString sql = QStringLiteral("INSERT INTO %1 (DateAndTime, Millitm, TagIndex, Val) VALUES ").arg(QLatin1String(table));
  // Three parameters per row: with rows 2 and timeParameter "?", the values part reads "(?, 0, ?,
  // ?), (?, 0, ?, ?)".
  const QString row = QStringLiteral("(%1, 0, ?, ?)").arg(timeParameter);
  // Room for every row plus its ", " separator, so the string grows once.
  sql.reserve(sql.size() + rows * (row.size() + 2));
  for (int i = 0; i < rows; ++i) {
    if (i > 0) sql += QStringLiteral(", ");
    sql += row;
  }
  return sql;
}

// ---- the embedded engine through the sqlite3 library ------------------------------------------

class SqliteRowWriter final : public DatalogRowWriter {
 public:
  // 50 rows bind 150 parameters per statement.
  static constexpr int kBatch = 50;  // rows a statement; more gains nothing measurable

  explicit SqliteRowWriter(sqlite3* db) : db_(db) {}
  // Both statements of each table are finalised; sqlite3_finalize on a statement never prepared,
  // still null, does nothing.
  ~SqliteRowWriter() override {
    for (Table& t : tables_) {
      sqlite3_finalize(t.many);
      sqlite3_finalize(t.one);
    }
  }

  // Stops at the first statement that fails to prepare, with the sqlite message in errorText();
  // the destructor finalises whatever was prepared.
  bool prepare() {
    for (int i = 0; i < 2; ++i) {
      if (!prepareOne(InsertStatement(kTables[i], kBatch, QStringLiteral("?")), &tables_[i].many) ||
          !prepareOne(InsertStatement(kTables[i], 1, QStringLiteral("?")), &tables_[i].one)) {
        return false;
      }
    }
    return true;
  }

  bool add(bool stringTable, const char* time, int tagIndex, const demo::Sample& sample) override {
    Table& t = tables_[stringTable ? 1 : 0];
    // The count is reset before the full batch runs, so after each call it is below kBatch and the
    // fixed array never overflows.
    t.pending[t.count++] = {time, tagIndex, sample};
    if (t.count < kBatch) return true;
    t.count = 0;
    return run(t.many, t.pending.data(), kBatch);
  }

  // Leftovers go one row per step through the one-row statement, at most kBatch - 1 per table: 37
  // queued rows make 37 steps.
  bool flush() override {
    for (Table& t : tables_) {
      for (int i = 0; i < t.count; ++i) {
        if (!run(t.one, &t.pending[i], 1)) return false;
      }
      t.count = 0;
    }
    return true;
  }

  const char* way() const override { return "sqlite3"; }

 private:
  struct Table {
    sqlite3_stmt* many = nullptr;
    sqlite3_stmt* one = nullptr;
    std::array<Row, kBatch> pending;
    int count = 0;
  };

  bool prepareOne(const QString& sql, sqlite3_stmt** statement) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), statement, nullptr) == SQLITE_OK) {
      return true;
    }
    return failed();
  }

  // Parameters are numbered from 1, three per row in statement order (time, TagIndex, Val). The
  // time's 19 characters and any text value are bound with SQLITE_STATIC, so sqlite does not copy
  // them.
  bool run(sqlite3_stmt* statement, const Row* rows, int count) {
    int p = 1;
    for (int i = 0; i < count; ++i) {
      const Row& r = rows[i];
      sqlite3_bind_text(statement, p++, r.time, 19, SQLITE_STATIC);
      sqlite3_bind_int(statement, p++, r.tagIndex);
      // Null, and any kind other than Number or Text, binds SQL NULL.
      switch (r.sample.kind) {
        case demo::Sample::Kind::Number: sqlite3_bind_double(statement, p++, r.sample.number); break;
        case demo::Sample::Kind::Text: sqlite3_bind_text(statement, p++, r.sample.text, -1, SQLITE_STATIC); break;
        default: sqlite3_bind_null(statement, p++); break;
      }
    }
    // A multi-row INSERT finishes in a single step with SQLITE_DONE; the reset readies the
    // statement for the next batch whether or not the step succeeded.
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || failed();
  }

  // Formats the connection's extended error code and message; always returns false so it can end a
  // failing expression.
  bool failed() {
    error_ = QStringLiteral("%1 - %2").arg(sqlite3_extended_errcode(db_)).arg(QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
  }

  sqlite3* db_;
  std::array<Table, 2> tables_;
};

// Qt's driver handle, when the driver is QSQLITE running on the sqlite3 library linked here: a
// handle of another build of the library must not be handed to this one.
sqlite3* SameLibrarySqliteHandle(db::Connection& connection) {
  const QSqlDatabase database = connection.database();
  const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
  // The variant's type name must be exactly "sqlite3*" before its data is read as that pointer.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
  if (!db) return nullptr;
  QSqlQuery version(database);
  // The version the handle's library reports through SQL must equal the linked library's version
  // string; any failure here returns nullptr, and make then falls back to Qt statements.
  if (!version.exec(QStringLiteral("SELECT sqlite_version()")) || !version.next()) return nullptr;
  return version.value(0).toString() == QLatin1String(sqlite3_libversion()) ? db : nullptr;
}

// ---- any engine through Qt's statements ---------------------------------------------------------

class QtRowWriter final : public DatalogRowWriter {
 public:
  // Keeps the connection's QSqlDatabase so every query prepared later runs on that connection,
  // inside the caller's transaction.
  QtRowWriter(db::Connection& connection, int batch) : database_(connection.database()), batch_(batch) {}

  bool prepare(bool postgres) {
    // PostgreSQL takes the time as text and makes it a timestamp without zone: the wall time stays
    // as written whatever the session's zone.
    const QString time = postgres ? QStringLiteral("CAST(? AS timestamp)") : QStringLiteral("?");
    for (int i = 0; i < 2; ++i) {
      Table& t = tables_[i];
      t.many = QSqlQuery(database_);
      t.one = QSqlQuery(database_);
      if (!t.many.prepare(InsertStatement(kTables[i], batch_, time))) return failed(t.many);
      if (!t.one.prepare(InsertStatement(kTables[i], 1, time))) return failed(t.one);
      // A full batch is reserved up front, so pending never reallocates.
      t.pending.reserve(batch_);
    }
    return true;
  }

  // Runs the batch once batch_ rows are queued, then clears it whether or not the run succeeded.
  bool add(bool stringTable, const char* time, int tagIndex, const demo::Sample& sample) override {
    Table& t = tables_[stringTable ? 1 : 0];
    t.pending.push_back({time, tagIndex, sample});
    if (static_cast<int>(t.pending.size()) < batch_) return true;
    const bool ok = run(t.many, t.pending.data(), batch_, stringTable);
    t.pending.clear();
    return ok;
  }

  bool flush() override {
    for (int i = 0; i < 2; ++i) {
      Table& t = tables_[i];
      for (const Row& r : t.pending) {
        if (!run(t.one, &r, 1, i == 1)) return false;
      }
      t.pending.clear();
    }
    return true;
  }

  const char* way() const override { return "Qt"; }

 private:
  struct Table {
    QSqlQuery many;
    QSqlQuery one;
    std::vector<Row> pending;
  };

  bool run(QSqlQuery& q, const Row* rows, int count, bool stringTable) {
    // A null Val is bound as a null variant of the column's type: QString for StringTable, double
    // for FloatTable.
    const QVariant null(QMetaType(stringTable ? QMetaType::QString : QMetaType::Double));
    int p = 0;
    for (int i = 0; i < count; ++i) {
      const Row& r = rows[i];
      // Positions count from 0 here; the time text is copied into a QString of its 19 characters.
      q.bindValue(p++, QString::fromLatin1(r.time, 19));
      q.bindValue(p++, r.tagIndex);
      switch (r.sample.kind) {
        case demo::Sample::Kind::Number: q.bindValue(p++, r.sample.number); break;
        case demo::Sample::Kind::Text: q.bindValue(p++, QString::fromLatin1(r.sample.text)); break;
        default: q.bindValue(p++, null); break;
      }
    }
    // On success returns true; otherwise stores the Qt error text and returns false.
    return q.exec() || failed(q);
  }

  bool failed(const QSqlQuery& q) {
    error_ = db::DbError::fromQt(q.lastError()).text();
    return false;
  }

  QSqlDatabase database_;
  int batch_;
  std::array<Table, 2> tables_;
};

}  // namespace

std::unique_ptr<DatalogRowWriter> DatalogRowWriter::make(db::Connection& connection, QString* error) {
  const auto engine = connection.engine();
  if (engine == db::Engine::SQLite) {
    // Only a handle that passes SameLibrarySqliteHandle takes this path; otherwise SQLite also
    // falls through to the Qt writer below.
    if (sqlite3* db = SameLibrarySqliteHandle(connection)) {
      auto writer = std::make_unique<SqliteRowWriter>(db);
      if (writer->prepare()) return writer;
      *error = writer->errorText();
      return nullptr;
    }
  }
  // SQLite's limit of 999 parameters a statement in older builds; PostgreSQL takes far more.
  const bool postgres = engine == db::Engine::PostgreSQL;
  // 300 rows × 3 parameters = 900, under 999; PostgreSQL takes 500 rows, 1500 parameters.
  auto writer = std::make_unique<QtRowWriter>(connection, postgres ? 500 : 300);
  if (writer->prepare(postgres)) return writer;
  *error = writer->errorText();
  return nullptr;
}

}  // namespace qor::ctl
