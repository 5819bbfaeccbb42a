#pragma once
// DatatblInt: the seek and write procedures of the daily value table DATATBL on a facility
// connection ("seekddatevarid", "writedtbl"). A day's row is addressed by variable id and date
// (the caller passes the day's midnight). Connect prepares both calls once; the operations only
// refill their parameters and execute. The connection is not owned and must outlive the bound
// commands. Failures are not trapped here: each operation answers false with lastError() as
// "number - description"; on failure the caller's outputs and NoMatch keep their values, except
// that a seek whose call succeeded has already set FORCED to 0.
#include <QString>
#include <cstdint>

#include "foundation/core/date_time.h"
#include "importer/target/value_table_commands.h"

namespace qor::db {
class Connection;
}

namespace qor {

class DatatblInt : public ValueTableCommands {
 public:
  static constexpr const char* kSeekProcedure = "seekddatevarid";
  static constexpr const char* kWriteProcedure = "writedtbl";

  // Binds (or rebinds) to the connection; nothing is sent to the server.
  bool Connect(db::Connection& connection);

  // Reads the day's row. extras.forced (when wanted) is set to 0 first; no row: NoMatch and
  // nothing else changes; a row: NoMatch False, value, textValue (trimmed, null gives empty) and
  // the wanted extras are set.
  bool SeekDateVarId(const DateTime& dateValue, int32_t varId, double& value, QString& textValue,
                     const SeekExtras& extras = {});
  bool WriteData(const DateTime& dateValue, int32_t varId, double value, const QString& textValue, int32_t status);
};

}  // namespace qor
