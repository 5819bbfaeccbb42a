#pragma once
// Removing old data files from one output folder: every file (sub-folders are left alone) whose
// last-write time is before the cut-off is deleted. A file whose time cannot be read counts as
// new. A blank folder name is never taken to mean the current folder: nothing is removed.
#include <QString>
#include <QtGlobal>

#include "foundation/core/date_time.h"

namespace qor {

struct FolderCleanResult {
  int removed = 0;
  qint64 bytes = 0;  // sizes of the removed files
};

FolderCleanResult removeFilesOlderThan(const QString& folder, const DateTime& localCutOff);

// bytes / 1024 with thousands separators and two decimals ("1,234.50"); "0" for no bytes.
QString kilobytesText(qint64 bytes);

}  // namespace qor
