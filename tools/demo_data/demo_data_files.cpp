/*
 * Writes demo data files through QorXMLWriter. The series are grouped by node. For each hour from
 * the rounded-down start, a file is created and the spec, each node and its tags are written. Each
 * tag gets 60 one-minute samples from SignalValue, then the data, trace and file are closed. The
 * writer's activity callback collects the messages that become the error text on failure.
 */
#include "tools/demo_data/demo_data_files.h"

#include <QDir>
#include <QStringList>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/datafile/file_name_pattern.h"

namespace qor::demo {
namespace {

// The series grouped by node, nodes in order of first appearance: a file must hold each node once.
QList<QList<Signal>> ByNode(const QList<Signal>& series) {
  QList<QList<Signal>> groups;
  QStringList nodes;
  for (const Signal& s : series) {
    qsizetype i = nodes.indexOf(s.node);
    if (i < 0) {
      nodes.append(s.node);
      groups.append(QList<Signal>());
      // The new group is appended last, so its index matches the node's position in nodes.
      i = nodes.size() - 1;
    }
    groups[i].append(s);
  }
  return groups;
}

}  // namespace

int WriteDemoFiles(const DemoFiles& files, const Clock& clock, QString* error) {
  if (!QDir().mkpath(files.folder)) {
    *error = QStringLiteral("Cannot create the folder %1").arg(files.folder);
    return -1;
  }
  QStringList activity;
  // activity is declared before writer, so it outlives the writer that holds a reference to it.
  QorXMLWriter writer(nullptr, [&activity](const QString& line, int) { activity.append(line); }, clock,
                      files.dataFileKey, files.folder);
  QorXMLWriterSettings settings;
  settings.utcTime = QStringLiteral("YES");  // the samples are stamped in UTC already
  settings.compressXml = files.compressXml;
  settings.encryptXml = files.encryptXml;
  settings.liveFolder = files.folder;
  settings.historicalFolder = files.folder;
  writer.setSettings(settings);
  writer.setTraceSource({QStringLiteral("qor_demo_data"), QStringLiteral("qor_demo_data"), QStringLiteral("1.0.0"),
                         files.folder},
                        nullptr);

  const datafile::DataFileNamePattern pattern(files.fileNamePattern);
  const QList<QList<Signal>> groups = ByNode(files.series);
  // Integer division cuts the time to the whole hour: 10:37:12 becomes 10:00:00.
  const DateTime first = DateTime::fromSeconds(files.firstHourUtc.secondsSinceZero() / 3600 * 3600);
  for (int h = 0; h < files.hours; ++h) {
    const DateTime hour = first.addHours(h);
    // The && chain stops at the first failed call, and every later step tests ok, so once a step
    // fails nothing more goes into that file.
    bool ok = writer.CreateFile(pattern.fileName(hour), files.folder) && writer.WriteSpec(files.collectorId) &&
              writer.BeginWriteData();
    for (const QList<Signal>& group : groups) {
      ok = ok && writer.WriteNodeDescription(group.front().node, QStringLiteral("Node Name"));
      for (const Signal& s : group) {
        ok = ok && writer.WriteTagDescription(s.tag, s.description);
        for (int m = 0; ok && m < 60; ++m) {
          const DateTime minute = hour.addMinutes(m);
          // The loop condition tests ok, so the first failed sample ends that tag's minutes.
          ok = writer.WriteDataDetails(minute, SignalValue(s, minute));
        }
      }
    }
    ok = ok && writer.EndWriteData() && writer.WriteTrace() && writer.CloseFile();
    if (!ok) {
      *error = activity.isEmpty() ? QStringLiteral("Cannot write %1").arg(writer.filePath()) : activity.join(u'\n');
      return -1;
    }
  }
  return files.hours;
}

}  // namespace qor::demo
