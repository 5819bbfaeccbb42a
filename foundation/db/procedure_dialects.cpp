// The two dialects that send a statement to a server: the ODBC call escape and PostgreSQL
// functions. The embedded engine's dialect is in sqlite_procedures.cpp.
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "foundation/db/connection.h"
#include "foundation/db/procedure_dialect.h"
#include "foundation/db/sql_values.h"

namespace qor::db {

QSqlQuery* PreparedStatement::get(Connection& connection, DbError* error) {
  if (!query_) {
    query_ = std::make_unique<QSqlQuery>(connection.database());
    // Results are read once from the first row on: no driver-side row cache is needed.
    query_->setForwardOnly(true);
    if (!query_->prepare(sql_)) {
      *error = DbError::fromQt(query_->lastError());
      query_.reset();
      return nullptr;
    }
  }
  return query_.get();
}

bool PreparedStatement::exec(DbError* error) {
  if (query_->exec()) return true;
  *error = DbError::fromQt(query_->lastError());
  return false;
}

bool PreparedStatement::run(Connection& connection, const QVariantList& values, DbError* error) {
  QSqlQuery* q = get(connection, error);
  if (!q) return false;
  for (int i = 0; i < values.size(); ++i) q->bindValue(i, values[i]);
  return exec(error);
}

QVariant typedNull(ParamType type) {
  switch (type) {
    case ParamType::Date: return QVariant(QMetaType(QMetaType::QDateTime));
    case ParamType::Int: return QVariant(QMetaType(QMetaType::Int));
    case ParamType::Double: return QVariant(QMetaType(QMetaType::Double));
    case ParamType::Text:
    case ParamType::WText: return QVariant(QMetaType(QMetaType::QString));
  }
  return {};
}

namespace {

QString placeholders(int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

// An input as the driver must receive it: nulls typed, dates converted for the driver.
QVariant inputValue(const ProcedureParam& p, const QVariant& value, DateBinding binding) {
  if (!value.isValid() || value.isNull()) return toBindValue(typedNull(p.type), binding);
  return toBindValue(value, binding);
}

// Qt's ODBC driver hands a driver's indicator (which says "null") for a number parameter only
// when the value bound is null, and then writes the answer into that null value's storage without
// marking it as set: an int output bound either way reads wrong (null always, or a failed call
// when the answer is null). Int outputs are therefore bound as text, which carries both the
// number and a null exactly; a double output is bound null and its storage read back, so a null
// answer reads as 0 (text would cost digits on some servers). Text buffers are sized by the value.
QVariant outputBuffer(const ProcedureParam& p) {
  switch (p.type) {
    case ParamType::Int: return QString(12, u' ');
    case ParamType::Text:
    case ParamType::WText: return QString(qMax(p.size, 1), u' ');
    case ParamType::Double:
    case ParamType::Date: break;
  }
  return typedNull(p.type);
}

// The output as the caller reads it (see outputBuffer).
QVariant outputValue(const ProcedureParam& p, const QVariant& bound) {
  switch (p.type) {
    case ParamType::Int: {
      if (bound.isNull()) return typedNull(p.type);
      bool ok = false;
      const int number = bound.toString().trimmed().toInt(&ok);
      return ok ? QVariant(number) : bound;  // text that is no number reaches the caller as it came
    }
    case ParamType::Double:
      if (bound.metaType().id() == QMetaType::Double && bound.isNull()) {
        return QVariant(*static_cast<const double*>(bound.constData()));
      }
      return bound;
    case ParamType::Text:
    case ParamType::WText:
    case ParamType::Date: break;
  }
  return bound;
}

class ServerDialectBase : public ProcedureDialect {
 public:
  ServerDialectBase(QString text, std::vector<ProcedureParam> params)
      : statement_(std::move(text)), params_(std::move(params)) {}
  void release() override { statement_.release(); }

 protected:
  PreparedStatement statement_;
  std::vector<ProcedureParam> params_;
};

// "{call NAME(?, ...)}": every parameter bound in its direction.
class OdbcCallDialect final : public ServerDialectBase {
 public:
  using ServerDialectBase::ServerDialectBase;

  bool execute(Connection& connection, std::vector<QVariant>& values, DbError* error) override {
    QSqlQuery* q = statement_.get(connection, error);
    if (!q) return false;
    const DateBinding binding = dateBindingOf(*connection.provider());
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      const ProcedureParam& p = params_[i];
      if (p.direction == ParamDirection::In) {
        q->bindValue(i, inputValue(p, values[i], binding), QSql::In);
      } else {
        q->bindValue(i, outputBuffer(p), QSql::Out);
      }
    }
    if (!statement_.exec(error)) return false;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      if (params_[i].direction == ParamDirection::Out) values[i] = outputValue(params_[i], q->boundValue(i));
    }
    q->finish();
    return true;
  }

  QString statementForLog(const std::vector<QVariant>& values) const override {
    QVariantList shown;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      shown << (params_[i].direction == ParamDirection::In ? values[i] : QVariant());
    }
    return renderStatement(statement_.sql(), shown);
  }
};

// "SELECT * FROM name(inputs)": the function's OUT parameters come back as the columns of one
// row, in the order of the parameter list.
class PostgresFunctionDialect final : public ServerDialectBase {
 public:
  using ServerDialectBase::ServerDialectBase;

  bool execute(Connection& connection, std::vector<QVariant>& values, DbError* error) override {
    QSqlQuery* q = statement_.get(connection, error);
    if (!q) return false;
    int position = 0;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      if (params_[i].direction == ParamDirection::In) {
        q->bindValue(position++, inputValue(params_[i], values[i], DateBinding::Text));
      }
    }
    if (!statement_.exec(error)) return false;
    const bool hasRow = q->next();
    int column = 0;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      if (params_[i].direction != ParamDirection::Out) continue;
      values[i] = hasRow ? q->value(column) : typedNull(params_[i].type);
      ++column;
    }
    q->finish();
    return true;
  }

  QString statementForLog(const std::vector<QVariant>& values) const override {
    QVariantList shown;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      if (params_[i].direction == ParamDirection::In) shown << values[i];
    }
    return renderStatement(statement_.sql(), shown);
  }
};

}  // namespace

std::unique_ptr<ProcedureDialect> makeProcedureDialect(const Connection& connection, const QString& procedure,
                                                       const std::vector<ProcedureParam>& params, DbError* error) {
  const Provider* provider = connection.provider();
  if (!provider) {
    *error = DbError::make(QStringLiteral("IM002"), QStringLiteral("The connection's provider is not known"));
    return nullptr;
  }
  if (provider->engine == Engine::SQLite) return makeSqliteProcedure(procedure, params, error);
  if (provider->qtDriver == QLatin1String("QPSQL")) {
    int inputs = 0;
    for (const ProcedureParam& p : params) inputs += p.direction == ParamDirection::In ? 1 : 0;
    return std::make_unique<PostgresFunctionDialect>(
        QStringLiteral("SELECT * FROM %1(%2)").arg(procedure, placeholders(inputs)), params);
  }
  return std::make_unique<OdbcCallDialect>(
      QStringLiteral("{call %1(%2)}").arg(procedure, placeholders(static_cast<int>(params.size()))), params);
}

}  // namespace qor::db
