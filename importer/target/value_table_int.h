#pragma once
// ValueTableInt: the seek and write procedures of one host value table on a facility connection.
// The daily table DATATBL and the sub-daily slot tables DATADD + suffix are reached the same way,
// through a seek and a write procedure whose parameters differ only in the slot columns, so one
// class serves both, in one of two configurations chosen by how it is bound:
//   DatatblInt  Connect(connection): "seekddatevarid" / "writedtbl" of DATATBL. A day's row is
//               addressed by variable id and date (the caller passes the day's midnight). No slot
//               columns; a seek whose call succeeded sets FORCED to 0 first, row or not.
//   DataDDInt   ConnectTo(connection, intervals a day): "SEEKFDD" + S / "WRITEDD" + S of DATADD + S.
//               A slot is addressed by its start; its end, start + slot minutes, is bound too, and
//               a found row also gives its "datestamp_out".
// S and the slot length come from the type-code grid (common/var_type_functions.h):
//   intervals a day  6    24   48   96   288  1440  any other count
//   suffix           4    H    3    F    5    1     none: ConnectTo refuses it
//   slot minutes     240  60   30   15   5    1
// One slot a day is the daily table's, and the second resolution (86400) has no host table: such
// counts, like every count of no resolution, leave the interface unbound, so no variable is ever
// written into a table that does not hold its resolution.
// Binding prepares the two calls once; seeks and writes only refill their parameters and execute.
// The connection is not owned and must outlive the bound commands (they are dropped when it
// closes). Failures are not trapped here: each operation answers false with lastError() as
// "number - description", and on failure no output of the caller and not NoMatch change (except
// the daily FORCED above).
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"
#include "importer/target/seek_outputs.h"

namespace qor::db {
class Connection;
class ProcedureCall;
}  // namespace qor::db

namespace qor {

class ValueTableInt {
 public:
  // A slot table: the procedure suffix and the length of one slot.
  struct Table {
    QString suffix;
    int32_t minutesPerInterval;
  };
  static constexpr const char* kSeekDayProcedure = "seekddatevarid";
  static constexpr const char* kWriteDayProcedure = "writedtbl";

  // The slot table of a count of slots a day: 6, 24, 48, 96, 288 or 1440. nullopt for every other
  // count: no host slot table holds such slots.
  static std::optional<Table> TableFor(int32_t intervalsInDay);

  ValueTableInt();
  ~ValueTableInt();
  ValueTableInt(const ValueTableInt&) = delete;
  ValueTableInt& operator=(const ValueTableInt&) = delete;

  // DatatblInt: binds (or rebinds) to the daily table; nothing is sent to the server.
  bool Connect(db::Connection& connection);
  // DataDDInt: binds to the slot table of that resolution (dropping any earlier binding). False
  // when the count has no table or the procedures cannot be prepared on that connection.
  bool ConnectTo(db::Connection& connection, int32_t intervalsInDay);

  bool IsBound() const { return seek_ != nullptr; }
  int32_t IntervalsInDay() const { return intervalsInDay_; }
  QString Suffix() const { return slots_ ? slots_->suffix : QString(); }
  int32_t MinutesPerInterval() const { return slots_ ? slots_->minutesPerInterval : 0; }
  QString SeekProcedure() const;
  QString WriteProcedure() const;

  // The user written into the audit column by a write (AuditUserName).
  void setAuditUser(const QString& user) { auditUser_ = user; }
  bool NoMatch() const { return noMatch_; }
  const db::DbError& lastError() const { return error_; }

  // Reads the row of the day or slot that starts at `start`. No row: NoMatch and nothing else
  // changes (but the daily FORCED). A row: NoMatch False and value, textValue (trimmed, null gives
  // empty), the wanted extras and, for a slot table, *dateOut (when given) are set.
  bool Seek(const DateTime& start, int32_t varId, double& value, QString& textValue, const SeekExtras& extras = {},
            DateTime* dateOut = nullptr);
  // Stores the row of the day or slot that starts at `start`, dated dateStamp, with the given
  // status (inserting or updating is the host's business). The daily table takes dateStamp as
  // the day; pass the day for both.
  bool Write(const DateTime& start, const DateTime& dateStamp, int32_t varId, double value, const QString& textValue,
             int32_t status);

  // The two operations under the names each configuration gives them.
  bool SeekData(const DateTime& slotStart, int32_t varId, DateTime& dateOut, double& value, QString& textValue,
                const SeekExtras& extras = {}) {
    return Seek(slotStart, varId, value, textValue, extras, &dateOut);
  }
  bool WriteData(const DateTime& slotStart, const DateTime& dateStamp, int32_t varId, double value,
                 const QString& textValue, int32_t status) {
    return Write(slotStart, dateStamp, varId, value, textValue, status);
  }
  bool SeekDateVarId(const DateTime& dateValue, int32_t varId, double& value, QString& textValue,
                     const SeekExtras& extras = {}) {
    return Seek(dateValue, varId, value, textValue, extras);
  }
  bool WriteData(const DateTime& dateValue, int32_t varId, double value, const QString& textValue, int32_t status) {
    return Write(dateValue, dateValue, varId, value, textValue, status);
  }

 private:
  // Prepares the configuration's two calls, in the order given.
  bool Prepare(db::Connection& connection, bool writeFirst);
  bool fail(const db::DbError& error);
  bool notBound();
  void unbind();

  std::optional<Table> slots_;  // the slot table; none: the daily table
  int32_t intervalsInDay_ = 0;
  QString auditUser_;
  std::unique_ptr<db::ProcedureCall> seek_;
  std::unique_ptr<db::ProcedureCall> write_;
  bool noMatch_ = true;
  db::DbError error_;
};

// The two configurations under their own names.
using DatatblInt = ValueTableInt;
using DataDDInt = ValueTableInt;

}  // namespace qor
