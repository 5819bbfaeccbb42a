// The host procedures of the embedded engine. SQLite has no stored procedures, so the client
// runs the same bodies as the PostgreSQL functions in deploy/host/postgresql/facility.sql, on
// the same tables, with statements prepared once per call object.
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <initializer_list>

#include "foundation/db/connection.h"
#include "foundation/db/host_procedures.h"
#include "foundation/db/procedure_dialect.h"
#include "foundation/db/sql_values.h"

namespace qor::db {
namespace {

QString sqliteDate(const DateTime& d) { return d.toText(DateFormat::Sql); }

// "yyyy-MM-dd HH:mm:ss" of a date-time input, written digit by digit: it runs for every date
// of every seek and write. Years outside 0..9999 take the general path.
std::optional<QString> fastSqliteDate(const QVariant& value) {
  if (value.metaType().id() != QMetaType::QDateTime || value.isNull()) return std::nullopt;
  const QDateTime dt = value.toDateTime();
  if (!dt.isValid()) return std::nullopt;
  int y = 0, mo = 0, d = 0;
  dt.date().getDate(&y, &mo, &d);
  if (y < 0 || y > 9999) return std::nullopt;
  const QTime t = dt.time();
  QString text(19, Qt::Uninitialized);
  QChar* out = text.data();
  auto put = [&out](int number, int digits) {
    for (int i = digits - 1; i >= 0; --i, number /= 10) out[i] = QChar(u'0' + number % 10);
    out += digits;
  };
  auto sep = [&out](char16_t c) { *out++ = QChar(c); };
  put(y, 4), sep(u'-'), put(mo, 2), sep(u'-'), put(d, 2), sep(u' ');
  put(t.hour(), 2), sep(u':'), put(t.minute(), 2), sep(u':'), put(t.second(), 2);
  return text;
}

DbError notADate(const ProcedureParam& p, const QVariant& value) {
  return DbError::make(QString::fromLatin1(SqlState::kWrongParameters),
                       QStringLiteral("Parameter %1 needs a date, got %2").arg(p.name, sqlLiteral(value)));
}

// A date input as stored text; nullopt (and error) when it is no date.
std::optional<QString> dateInput(const std::vector<ProcedureParam>& params, const std::vector<QVariant>& values, int i,
                                 DbError* error, bool dayOnly = false) {
  if (!dayOnly) {
    if (auto text = fastSqliteDate(values[i])) return text;
  }
  const auto d = toDateTime(values[i]);
  if (!d) {
    *error = notADate(params[i], values[i]);
    return std::nullopt;
  }
  return sqliteDate(dayOnly ? d->date() : *d);
}

QVariant nullable(const QVariant& v, ParamType type) { return v.isValid() && !v.isNull() ? v : typedNull(type); }

class EmulatedProcedure : public ProcedureDialect {
 public:
  EmulatedProcedure(QString name, std::vector<ProcedureParam> params) : name_(std::move(name)), params_(std::move(params)) {}
  void release() override {
    statement_.release();
    bound_.clear();
  }
  QString statementForLog(const std::vector<QVariant>& values) const override {
    QStringList shown;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      shown << (params_[i].direction == ParamDirection::In ? sqlLiteral(values[i]) : QStringLiteral("NULL"));
    }
    return QStringLiteral("{call %1(%2)}").arg(name_, shown.join(QStringLiteral(", ")));
  }

 protected:
  EmulatedProcedure(QString name, std::vector<ProcedureParam> params, QString sql)
      : name_(std::move(name)), params_(std::move(params)), statement_(std::move(sql)) {}

  // Copies the columns of the statement's first row, in order, into the outputs at the given
  // parameter positions; without a row every one of them is null.
  void readRow(std::vector<QVariant>& v, std::initializer_list<int> outputs) {
    QSqlQuery* q = statement_.query();
    const bool found = q->next();
    int column = 0;
    for (const int param : outputs) {
      const ParamType type = params_[param].type;
      const QVariant value = found ? q->value(column++) : QVariant();
      if (type == ParamType::Date) {
        const auto d = toDateTime(value);
        v[param] = d ? dateValue(*d) : typedNull(type);
      } else {
        v[param] = nullable(value, type);
      }
    }
    q->finish();
  }

  // Binds the values in order and executes. Qt keeps bound values across executions and each
  // bind costs far more than the engine's own work here, so a position whose value is the one
  // already bound (same type, same nullness, same value) is left as it is. Doubles are always
  // bound: equal doubles may still differ (0.0 and -0.0).
  bool run(Connection& c, const QVariantList& values, DbError* error) {
    QSqlQuery* q = statement_.get(c, error);
    if (!q) {
      bound_.clear();
      return false;
    }
    if (q != boundOn_ || bound_.size() != values.size()) {
      bound_.clear();
      boundOn_ = q;
    }
    for (int i = 0; i < values.size(); ++i) {
      if (i < bound_.size() && sameBinding(bound_[i], values[i])) continue;
      q->bindValue(i, values[i]);
    }
    bound_ = values;
    return statement_.exec(error);
  }

  // The connection clock's time as stored text, worked out once per second of that clock.
  const QString& auditStamp(Connection& c) {
    const DateTime now = c.clock().now();
    if (!auditKnown_ || now != auditAt_) {
      auditAt_ = now;
      auditText_ = sqliteDate(now);
      auditKnown_ = true;
    }
    return auditText_;
  }

  QString name_;
  std::vector<ProcedureParam> params_;
  PreparedStatement statement_;

 private:
  static bool sameBinding(const QVariant& a, const QVariant& b) {
    const int type = a.metaType().id();
    if (type != b.metaType().id() || a.isNull() != b.isNull()) return false;
    if (a.isNull()) return true;
    switch (type) {
      case QMetaType::Int: return a.toInt() == b.toInt();
      case QMetaType::LongLong: return a.toLongLong() == b.toLongLong();
      case QMetaType::QString: {
        // The driver binds a null text as NULL, an empty one as '': both must match.
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
      }
      default: return false;
    }
  }

  QSqlQuery* boundOn_ = nullptr;
  QVariantList bound_;  // what the query holds bound, position by position
  bool auditKnown_ = false;
  DateTime auditAt_;
  QString auditText_;
};

// SEEKFDD + S: the slot row of DATADD + S for varid_2 and datestamp_1.
class SeekSlot final : public EmulatedProcedure {
 public:
  SeekSlot(const QString& name, const QString& table)
      : EmulatedProcedure(name, host::seekSlotParameters(),
                          QStringLiteral("SELECT CURVALUE, TEXTVALUE, VARID, AUDITUSER, AUDITTIMESTAMP, DATESTAMP, STATUS, "
                                         "FORCED FROM %1 WHERE VARID = ? AND DATESTAMP = ?").arg(table)) {}

  bool execute(Connection& c, std::vector<QVariant>& v, DbError* error) override {
    const auto stamp = dateInput(params_, v, 0, error);
    if (!stamp) return false;
    if (!run(c, {nullable(v[1], ParamType::Int), *stamp}, error)) return false;
    readRow(v, {2, 3, 4, 5, 6, 7, 10, 11});
    return true;
  }
};

// WRITEDD + S: inserts or updates the slot row; FORCED of an existing row stays.
class WriteSlot final : public EmulatedProcedure {
 public:
  WriteSlot(const QString& name, const QString& table)
      : EmulatedProcedure(name, host::writeSlotParameters(),
                          QStringLiteral("INSERT INTO %1 (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, AUDITTIMESTAMP, "
                                         "STATUS, FORCED, SLOTSTART, SLOTEND) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?) "
                                         "ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = excluded.CURVALUE, "
                                         "TEXTVALUE = excluded.TEXTVALUE, AUDITUSER = excluded.AUDITUSER, "
                                         "AUDITTIMESTAMP = excluded.AUDITTIMESTAMP, STATUS = excluded.STATUS, "
                                         "SLOTSTART = excluded.SLOTSTART, SLOTEND = excluded.SLOTEND").arg(table)) {}

  bool execute(Connection& c, std::vector<QVariant>& v, DbError* error) override {
    const auto stamp = dateInput(params_, v, 0, error);
    const auto start = stamp ? dateInput(params_, v, 5, error) : std::nullopt;
    const auto end = start ? dateInput(params_, v, 6, error) : std::nullopt;
    if (!end) return false;
    const bool ok = run(
        c, {*stamp, nullable(v[1], ParamType::Int), nullable(v[2], ParamType::Double), nullable(v[3], ParamType::WText),
            nullable(v[4], ParamType::Text), auditStamp(c), nullable(v[7], ParamType::Int), *start, *end},
        error);
    if (ok) statement_.query()->finish();
    return ok;
  }
};

// seekddatevarid: the day row of DATATBL.
class SeekDay final : public EmulatedProcedure {
 public:
  explicit SeekDay(const QString& name)
      : EmulatedProcedure(name, host::seekDayParameters(),
                          QStringLiteral("SELECT CURVALUE, TEXTVALUE, VARID, AUDITUSER, AUDITTIMESTAMP, FORCED, STATUS "
                                         "FROM DATATBL WHERE VARID = ? AND DATESTAMP = ?")) {}

  bool execute(Connection& c, std::vector<QVariant>& v, DbError* error) override {
    const auto day = dateInput(params_, v, 0, error, true);
    if (!day) return false;
    if (!run(c, {nullable(v[1], ParamType::Int), *day}, error)) return false;
    readRow(v, {2, 3, 4, 5, 6, 7, 8});
    return true;
  }
};

// writedtbl: inserts or updates the day row; FORCED of an existing row stays.
class WriteDay final : public EmulatedProcedure {
 public:
  explicit WriteDay(const QString& name)
      : EmulatedProcedure(name, host::writeDayParameters(),
                          QStringLiteral("INSERT INTO DATATBL (DATESTAMP, VARID, CURVALUE, TEXTVALUE, AUDITUSER, "
                                         "AUDITTIMESTAMP, STATUS, FORCED) VALUES (?, ?, ?, ?, ?, ?, ?, 0) "
                                         "ON CONFLICT (VARID, DATESTAMP) DO UPDATE SET CURVALUE = excluded.CURVALUE, "
                                         "TEXTVALUE = excluded.TEXTVALUE, AUDITUSER = excluded.AUDITUSER, "
                                         "AUDITTIMESTAMP = excluded.AUDITTIMESTAMP, STATUS = excluded.STATUS")) {}

  bool execute(Connection& c, std::vector<QVariant>& v, DbError* error) override {
    const auto day = dateInput(params_, v, 0, error, true);
    if (!day) return false;
    const bool ok = run(
        c, {*day, nullable(v[1], ParamType::Int), nullable(v[2], ParamType::Double), nullable(v[3], ParamType::WText),
            nullable(v[4], ParamType::Text), auditStamp(c), nullable(v[5], ParamType::Int)},
        error);
    if (ok) statement_.query()->finish();
    return ok;
  }
};

// GETSERVERTIME: the embedded engine's server is this process, its clock the connection's.
class ServerTime final : public EmulatedProcedure {
 public:
  explicit ServerTime(const QString& name) : EmulatedProcedure(name, host::serverTimeParameters()) {}
  bool execute(Connection& c, std::vector<QVariant>& v, DbError*) override {
    v[0] = dateValue(c.clock().now());
    return true;
  }
};

// The caller's parameters must be the procedure's: same count, same directions.
bool fits(const std::vector<ProcedureParam>& given, const std::vector<ProcedureParam>& expected) {
  if (given.size() != expected.size()) return false;
  for (size_t i = 0; i < given.size(); ++i) {
    if (given[i].direction != expected[i].direction) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<ProcedureDialect> makeSqliteProcedure(const QString& procedure, const std::vector<ProcedureParam>& params,
                                                      DbError* error) {
  const QString name = procedure.toUpper();
  std::unique_ptr<ProcedureDialect> body;
  const std::vector<ProcedureParam>* expected = nullptr;
  if (name.startsWith(QLatin1String("SEEKFDD")) && !host::slotTable(name.mid(7)).isEmpty()) {
    body = std::make_unique<SeekSlot>(procedure, host::slotTable(name.mid(7)));
    expected = &host::seekSlotParameters();
  } else if (name.startsWith(QLatin1String("WRITEDD")) && !host::slotTable(name.mid(7)).isEmpty()) {
    body = std::make_unique<WriteSlot>(procedure, host::slotTable(name.mid(7)));
    expected = &host::writeSlotParameters();
  } else if (name == QLatin1String("SEEKDDATEVARID")) {
    body = std::make_unique<SeekDay>(procedure);
    expected = &host::seekDayParameters();
  } else if (name == QLatin1String("WRITEDTBL")) {
    body = std::make_unique<WriteDay>(procedure);
    expected = &host::writeDayParameters();
  } else if (name == QLatin1String("GETSERVERTIME")) {
    body = std::make_unique<ServerTime>(procedure);
    expected = &host::serverTimeParameters();
  } else {
    *error = DbError::make(QStringLiteral("42883"), QStringLiteral("Procedure %1 does not exist in the embedded database")
                                                        .arg(procedure));
    return nullptr;
  }
  if (!fits(params, *expected)) {
    *error = DbError::make(QString::fromLatin1(SqlState::kWrongParameters),
                           QStringLiteral("Procedure %1 takes %2 parameters in a different order or direction")
                               .arg(procedure)
                               .arg(expected->size()));
    return nullptr;
  }
  return body;
}

}  // namespace qor::db
