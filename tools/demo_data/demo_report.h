#pragma once
// The demo's closing table: what the host now holds for every variable linked to a collector,
// read back from the host's value tables (not from the importer's counters):
//   Facility  Var  Name               Type  Statistic  Rows  First             Last              Min    Max    Last value
//   PLANT1    101  Tank 1 level       H     AVERAGE      24  2026-03-04 00:00  2026-03-04 23:00  20.07  89.91  54.3
#include <QString>
#include <QTextStream>
#include <cstdint>

namespace qor::demo {

// For the embedded host in hostFolder; false with *error when a database cannot be read.
bool PrintStoredValues(const QString& hostFolder, int32_t collectorId, QTextStream& out, QString* error);

}  // namespace qor::demo
