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

// An input as the driver must receive it: nulls typed, dates converted for the engine.
QVariant inputValue(const ProcedureParam& p, const QVariant& value, Engine engine) {
  if (!value.isValid() || value.isNull()) return toBindValue(typedNull(p.type), engine);
  return toBindValue(value, engine);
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
    const Engine engine = *connection.engine();
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      const ProcedureParam& p = params_[i];
      if (p.direction == ParamDirection::In) {
        q->bindValue(i, inputValue(p, values[i], engine), QSql::In);
      } else if (p.type == ParamType::Text || p.type == ParamType::WText) {
        // The driver sizes a text output's buffer from the value bound.
        q->bindValue(i, QString(qMax(p.size, 1), u' '), QSql::Out);
      } else {
        q->bindValue(i, typedNull(p.type), QSql::Out);
      }
    }
    if (!statement_.exec(error)) return false;
    for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
      if (params_[i].direction == ParamDirection::Out) values[i] = q->boundValue(i);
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
        q->bindValue(position++, inputValue(params_[i], values[i], Engine::PostgreSQL));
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
