#pragma once
// Writes the end-to-end data files with the collector's own writer (QorXMLWriter): one file per
// UTC hour, node LINE1 with every tag of e2e_signals.h, time stamps stored as UTC.
// (Kept apart from the importer's headers: the collector's ActivityLog callback type and the
// importer's ActivityLog class share a name.)
#include <QString>

#include "foundation/core/date_time.h"

namespace qor::e2e {

// Writes the hours [firstHour, firstHour + hours) into folder; False (with the reason) on failure.
bool WriteDataFiles(const QString& folder, const QString& programFolder, const DateTime& firstHour, int hours,
                    const QString& dataFileKey, QString* error);

}  // namespace qor::e2e
