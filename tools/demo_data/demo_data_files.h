#pragma once
// Writes the hourly data files of a set of demo series with the collector's own writer, as the
// collector would have written them: one file per UTC hour named by the file name pattern, one node
// per datalog table, one tag per signal, one sample per minute (60 per file), stamped in UTC.
//
//   DemoFiles files;
//   files.folder = "/srv/demo/data"; files.firstHourUtc = DateTime::of(2026, 3, 4); files.hours = 24;
//   files.series = DemoSignals();
//   int written = WriteDemoFiles(files, clock, &error);   // -1 and error on failure
#include <QList>
#include <QString>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"
#include "tools/demo_data/demo_signals.h"

namespace qor::demo {

struct DemoFiles {
  QString folder;
  DateTime firstHourUtc;  // cut down to the whole hour
  int hours = 24;
  QList<Signal> series;
  QString collectorId = QStringLiteral("52904");
  QString fileNamePattern = QStringLiteral("YYYYMMDD_HH");
  QString compressXml = QStringLiteral("NO");  // COLLECTOR_OPTIONS\COMPRESS_XML
  QString encryptXml = QStringLiteral("NO");   // COLLECTOR_OPTIONS\ENCRYPT_XML
  QString dataFileKey;                         // needed when encrypting
};

// The number of files written; -1 with *error set when the folder cannot be made or a file
// cannot be written (files already written stay).
int WriteDemoFiles(const DemoFiles& files, const Clock& clock, QString* error);

}  // namespace qor::demo
