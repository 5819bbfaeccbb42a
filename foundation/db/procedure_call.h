#pragma once
// ProcedureCall: one stored-procedure call on a connection, described once and executed many
// times, the way the host code kept an ADO command with its parameter objects.
//
//   ProcedureCall seek(facilityConnection);
//   seek.prepare("SEEKFDDH", host::seekSlotParameters());     // nothing is sent yet
//   seek.setValue("datestamp_1", dateValue(slot)); seek.setValue("varid_2", varId); ...
//   if (!seek.execute()) fail(seek.lastError());
//   if (seek.value("varid_5").isNull()) noMatch();
//
// Parameters are bound by position in the order given (the names only help the caller find
// them). How the call reaches the engine depends on the connection's driver:
//   ODBC (SQL Server, Oracle, PostgreSQL through psqlODBC): the call escape "{call NAME(?,...)}"
//     with every parameter bound in or out (int outputs travel as text; a double output that
//     the procedure leaves null reads as 0 there, see procedure_dialects.cpp);
//   PostgreSQL (Qt's driver): the project's PL/pgSQL function, "SELECT * FROM NAME(inputs)", the
//     outputs read from its one result row, in order;
//   SQLite: the project's own implementation of the procedure in the client (the embedded
//     engine has no procedures), run on the same tables; only the host procedures exist there.
// The statement is prepared on the first execute() and re-used; it is dropped (and prepared
// again when needed) when the connection closes. Outputs change only after a successful
// execute(); a null output reads as a null QVariant. Dates go in as dateValue() (sql_values.h).
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/db/connection.h"
#include "foundation/db/db_error.h"

namespace qor::db {

enum class ParamType { Date, Int, Double, Text, WText };
enum class ParamDirection { In, Out };

struct ProcedureParam {
  QString name;
  ParamType type;
  ParamDirection direction;
  int size = 0;  // for texts: the most characters the parameter holds
};

// A null value of the parameter's type (an empty input, or an output the procedure left null).
QVariant typedNull(ParamType type);

class ProcedureDialect;

class ProcedureCall final : public ConnectionClient {
 public:
  explicit ProcedureCall(Connection& connection);
  ~ProcedureCall() override;

  // Describes the call. False (and lastError()) when the name is not a safe identifier or, for
  // SQLite, when the procedure does not exist there or the parameters do not fit it.
  bool prepare(const QString& procedure, const std::vector<ProcedureParam>& params);
  const QString& procedure() const { return procedure_; }
  int parameterCount() const { return static_cast<int>(params_.size()); }
  // Position of a parameter by name (case ignored); -1 when none has it.
  int indexOf(const QString& name) const;

  void setValue(int index, const QVariant& value);
  void setValue(const QString& name, const QVariant& value) { setValue(indexOf(name), value); }
  QVariant value(int index) const;
  QVariant value(const QString& name) const { return value(indexOf(name)); }

  bool execute();

  const DbError& lastError() const { return error_; }
  // The call with its current input values, for log lines.
  QString statementForLog() const;

 protected:
  void releaseStatements() override;

 private:
  bool fail(const DbError& error);

  QString procedure_;
  std::vector<ProcedureParam> params_;
  std::vector<QVariant> values_;
  std::unique_ptr<ProcedureDialect> dialect_;
  DbError error_;
};

}  // namespace qor::db
