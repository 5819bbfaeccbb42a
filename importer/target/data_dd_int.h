#pragma once
// DataDDInt: the seek and write procedures of one sub-daily value table (DATADD + suffix) on a
// facility connection. ConnectTo picks the table from the number of slots a day and prepares the
// two procedure calls once; SeekData and WriteData only refill their parameters and execute.
//   intervals a day  6    24   48   96   288  1440  any other count
//   suffix           4    H    3    F    5    1     H
//   slot minutes     240  60   30   15   5    1     1440 / n rounded (7 gives 206)
// A count whose slots round to less than a minute (the second resolution, 86400) or below one
// has no host table: ConnectTo refuses it and the interface stays unbound, so such a variable is
// never written into another table.
// A slot is addressed by its start; its end is start + slot minutes. The connection is not owned
// and must outlive the bound commands (they are dropped when it closes). Failures are not
// trapped here: each operation answers false with lastError() as "number - description", and on
// failure no output of the caller and not NoMatch change.
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"
#include "importer/target/value_table_commands.h"

namespace qor::db {
class Connection;
}

namespace qor {

class DataDDInt : public ValueTableCommands {
 public:
  struct Table {
    QString suffix;
    int32_t minutesPerInterval;
  };
  // The table of a slot count: 6, 24, 48, 96, 288 or 1440 a day. nullopt for every other count
  // (the second resolution, one slot a day): no host table holds such slots.
  static std::optional<Table> TableFor(int32_t intervalsInDay);

  // Binds to the table of that resolution (dropping any earlier binding). False when the count
  // has no table or the procedures cannot be prepared on that connection.
  bool ConnectTo(db::Connection& connection, int32_t intervalsInDay);
  int32_t IntervalsInDay() const { return intervalsInDay_; }
  QString Suffix() const { return suffix_; }
  int32_t MinutesPerInterval() const { return minutesPerInterval_; }
  QString SeekProcedure() const { return QStringLiteral("SEEKFDD") + suffix_; }
  QString WriteProcedure() const { return QStringLiteral("WRITEDD") + suffix_; }

  // Reads the slot's row. No row: NoMatch and nothing else changes. A row: NoMatch False and
  // dateOut, value, textValue (trimmed, null gives empty) and the wanted extras are set.
  bool SeekData(const DateTime& slotStart, int32_t varId, DateTime& dateOut, double& value, QString& textValue,
                const SeekExtras& extras = {});
  // Stores the slot's row with the given status (inserting or updating is the host's business).
  bool WriteData(const DateTime& slotStart, const DateTime& dateStamp, int32_t varId, double value,
                 const QString& textValue, int32_t status);

 private:
  int32_t intervalsInDay_ = 0;
  QString suffix_;
  int32_t minutesPerInterval_ = 0;
};

}  // namespace qor
