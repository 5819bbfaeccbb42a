#pragma once
// Shared set-up of the data file tests: a temporary folder, a writer that records its activity
// lines, and a way to write a whole file from a description of its nodes, tags and values.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <ostream>
#include <utility>
#include <vector>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/core/clock.h"
#include "importer/source/reader/qordata_xml_reader.h"

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{' << list.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << '}';
}

namespace qor::testing_datafile {

struct SampleTag {
  QString id;
  QString description;
  std::vector<std::pair<DateTime, QVariant>> values;
};

struct SampleNode {
  QString id;
  QString description;
  std::vector<SampleTag> tags;
};

inline const QString kKey = QStringLiteral("K3y-0f-T3n");

class DataFileTest : public ::testing::Test {
 protected:
  DataFileTest()
      : clock(DateTime::of(2026, 12, 9, 15, 0, 0)),
        writer(nullptr, [this](const QString& line, int level) { activity << line; }, clock, kKey, dir.path()) {
    QorXMLWriterSettings s;
    s.utcTime = QStringLiteral("YES");  // tests state their times in UTC unless they say otherwise
    writer.setSettings(s);
    writer.setTraceSource({"Collector", "m52904", "1.0.0", dir.path()}, nullptr);
  }

  void setMode(const char* encrypt, const char* compress) {
    QorXMLWriterSettings s = writer.settings();
    s.encryptXml = QString::fromUtf8(encrypt);
    s.compressXml = QString::fromUtf8(compress);
    writer.setSettings(s);
  }

  // Runs the writer's whole calling order; returns the file's path.
  QString write(const std::vector<SampleNode>& nodes, const QString& name = QStringLiteral("20261209_14Z.xml")) {
    EXPECT_TRUE(writer.CreateFile(name, dir.path()));
    EXPECT_TRUE(writer.WriteSpec(QStringLiteral("52904")));
    EXPECT_TRUE(writer.BeginWriteData());
    for (const SampleNode& n : nodes) {
      EXPECT_TRUE(writer.WriteNodeDescription(n.id, n.description));
      for (const SampleTag& t : n.tags) {
        EXPECT_TRUE(writer.WriteTagDescription(t.id, t.description));
        for (const auto& [time, value] : t.values) EXPECT_TRUE(writer.WriteDataDetails(time, value));
      }
    }
    EXPECT_TRUE(writer.EndWriteData());
    EXPECT_TRUE(writer.WriteTrace());
    EXPECT_TRUE(writer.CloseFile()) << activity.join('\n').toStdString();
    return dir.filePath(name);
  }

  QString writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }

  static QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  ManualClock clock;
  QStringList activity;
  QorXMLWriter writer;
};

}  // namespace qor::testing_datafile
