/*
 * Builds one data file per hour with the collector's XML writer, so the importer reads files in
 * the same format the collector produces. A manual clock starts at firstHour, and live and
 * historical output both point at folder. For each hour the writer creates a file named by the
 * YYYYMMDD_HH pattern. It then writes the spec, the node, each tag's description with that tag's
 * samples for [hour, hour + 1), and the trace, and closes the file.
 */
#include "tests/e2e_import/e2e_data_files.h"

#include <QDir>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/datafile/file_name_pattern.h"
#include "tests/e2e_import/e2e_signals.h"

namespace qor::e2e {

bool WriteDataFiles(const QString& folder, const QString& programFolder, const DateTime& firstHour, int hours,
                    const QString& dataFileKey, QString* error) {
  QDir().mkpath(folder);
  ManualClock clock(firstHour);
  QorXMLWriter writer(nullptr, {}, clock, dataFileKey, programFolder);
  QorXMLWriterSettings settings;
  settings.utcTime = QStringLiteral("YES");
  settings.liveFolder = folder;
  settings.historicalFolder = folder;
  writer.setSettings(settings);
  writer.setTraceSource({QStringLiteral("m52904"), QStringLiteral("m52904"), QStringLiteral("1.0.1"), programFolder},
                        nullptr);
  const datafile::DataFileNamePattern pattern(QStringLiteral("YYYYMMDD_HH"));
  for (int h = 0; h < hours; ++h) {
    const DateTime hour = firstHour.addHours(h);
    // The && chain skips every later call once one returns false, so the first failing step ends
    // the loop. The error names that hour, and files from earlier hours stay in folder.
    bool ok = writer.CreateFile(pattern.fileName(hour), folder) && writer.WriteSpec(QStringLiteral("52904")) &&
              writer.BeginWriteData() && writer.WriteNodeDescription(kNode, QStringLiteral("Node Name"));
    for (const QString& tag : AllTags()) {
      ok = ok && writer.WriteTagDescription(tag, QStringLiteral("Source Tag Name"));
      for (const Sample& s : SamplesIn(tag, hour, hour.addHours(1))) ok = ok && writer.WriteDataDetails(s.time, s.value);
    }
    ok = ok && writer.EndWriteData() && writer.WriteTrace() && writer.CloseFile();
    if (!ok) {
      if (error) *error = QStringLiteral("could not write the data file of ") + hour.toText(DateFormat::Log);
      return false;
    }
  }
  return true;
}

}  // namespace qor::e2e
