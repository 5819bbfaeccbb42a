#pragma once
// The stored procedures of the host database, with their parameters in the order they are
// bound. The PostgreSQL functions in deploy/host/postgresql and the embedded engine's own
// implementation (sqlite_procedures.h) follow these lists exactly.
//
//   "SEEKFDD" + S / "WRITEDD" + S   the slot of a sub-daily table DATADD + S, S one of kSlotSuffixes
//   "seekddatevarid" / "writedtbl"  the day of the daily table DATATBL
//   "GETSERVERTIME"                 the database server's clock (root schema)
//
// A seek of a missing row answers null in "varid_5" (and in every other output). A write stores
// value, text, audit user and status for the variable and date stamp, the current time as audit
// time stamp (and for slots the slot start and end), inserting the row or updating it; a new row
// has FORCED 0, an existing row keeps its FORCED. The daily table keeps one row per day: its
// date stamps are the day's midnight, whatever time of day the caller passes.
#include <QString>
#include <vector>

#include "foundation/db/procedure_call.h"

namespace qor::db::host {

inline constexpr const char* kSlotSuffixes = "4H3F51X";

const std::vector<ProcedureParam>& seekSlotParameters();
const std::vector<ProcedureParam>& writeSlotParameters();
const std::vector<ProcedureParam>& seekDayParameters();
const std::vector<ProcedureParam>& writeDayParameters();
const std::vector<ProcedureParam>& serverTimeParameters();

// "DATADD" + suffix for a known suffix (case ignored), empty otherwise.
QString slotTable(const QString& suffix);

}  // namespace qor::db::host
