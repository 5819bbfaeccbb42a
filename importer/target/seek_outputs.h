#pragma once
// The outputs of a seek procedure ("SEEKFDD" + suffix, "seekddatevarid") as the table interfaces
// hand them to their callers. A found row's value must be a number: a null "curvalue_3" fails the
// seek like a conversion error would, and then none of the caller's outputs is touched. A null
// text reads as the empty text and texts are trimmed; a null audit time stamp reads as the zero
// date; a null status or forced flag reads as 0 (a row nobody approved).
#include <QString>
#include <cstdint>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/db/db_error.h"

namespace qor::db {
class ProcedureCall;
}

namespace qor {

// What the caller asked to receive besides value and text; nullptr for an output not wanted.
struct SeekExtras {
  QString* auditUser = nullptr;
  DateTime* auditTimeStamp = nullptr;
  int32_t* status = nullptr;
  int32_t* forced = nullptr;
};

// The outputs of one executed seek whose "varid_5" was not null.
struct SeekRow {
  double value = 0.0;
  QString text;
  QString auditUser;
  DateTime auditTimeStamp;
  int32_t status = 0;
  int32_t forced = 0;
  std::optional<DateTime> dateOut;  // "datestamp_out" where the procedure has it

  // Reads the outputs of an executed seek; nullopt with *error set when a value does not convert.
  static std::optional<SeekRow> Read(const db::ProcedureCall& call, bool withDateOut, db::DbError* error);
  // Copies the wanted extras to the caller.
  void Deliver(const SeekExtras& extras) const;
};

// The error a value that does not convert raises, named after the parameter.
db::DbError ConversionError(const QString& procedure, const QString& parameter, const QString& what);

}  // namespace qor
