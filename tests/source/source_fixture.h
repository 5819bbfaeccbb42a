#pragma once
// SourceFixture: a data folder with real data files written by the collector's writer, the
// configuration keys the source side reads (declared with their defaults, the folder pointing
// at the data folder) and a log to read back. Hours are UTC and stored as given.
#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "collector/writer/qor_xml_writer.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/datafile/file_name_pattern.h"
#include "importer/source/adapter/custom_source.h"
#include "importer/source/adapter/source_services.h"
#include "importer/source/cache/parsed_file_cache.h"
#include "tests/source/log_capture.h"
#include "tests/source/value_printer.h"

namespace qor::test {

inline const QString kDataFileKey = QStringLiteral("test-datafile-key");

// Samples of one tag: time and value (a number, a text, or an invalid QVariant for an empty v).
using Samples = std::vector<std::pair<DateTime, QVariant>>;
// node -> tag -> samples, in the order they are written.
using FileContent = std::vector<std::pair<QString, std::vector<std::pair<QString, Samples>>>>;

class SourceFixture : public ::testing::Test {
 protected:
  SourceFixture() : log_(9), clock_(DateTime::of(2026, 3, 2, 8, 0, 0)) {
    EXPECT_TRUE(dir_.isValid());
    dataFolder_ = dir_.filePath(QStringLiteral("data"));
    QDir().mkpath(dataFolder_);
    const std::pair<const char*, QString> keys[] = {
        {"COLLECTOR_OPTIONS\\COLLECTOR_ID", QStringLiteral("52904")},
        {"M30871\\PATH", dataFolder_},
        {"M52904\\XML_FILE_NAME_FORMAT", QStringLiteral("YYYYMMDD_HH")},
        {"M52904\\DATA_PTS_PER_FILE", QStringLiteral("60")},
        {"M52904\\SOURCETAG_CONTAINS_SERVER", QStringLiteral("NO")},
        {"M52904\\SOURCETAG_DELIMITER", QStringLiteral(".")},
        {"SOURCE\\CACHE\\ENABLED", QStringLiteral("TRUE")},
        {"SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS", QStringLiteral("TRUE")},
        {"SOURCE\\CACHE\\LIMIT_BY_DAYS", QStringLiteral("TRUE")},
        {"SOURCE\\CACHE\\LIMIT_BY_BYTES", QStringLiteral("TRUE")},
        {"SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT", QStringLiteral("60480")},
        {"SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT", QStringLiteral("14")},
        {"SOURCE\\CACHE\\LIMIT_BY_BYTES_SETPOINT", QStringLiteral("483840")},
        {"SOURCE\\CACHE\\FILE_CACHE_MB", QStringLiteral("256")},
    };
    for (const auto& [key, value] : keys) config_.DefineTree(QString::fromLatin1(key), value);
  }

  QorLoggerTXT* logger() { return log_.logger(); }
  SourceServices services() {
    SourceServices s;
    s.log = logger();
    s.config = &config_;
    s.clock = &clock_;
    s.dataFileKey = kDataFileKey;
    return s;
  }
  std::unique_ptr<CustomSource> newSource() { return std::make_unique<CustomSource>(services()); }
  void set(const char* key, const QString& value) { config_.setItem(QString::fromLatin1(key), value); }

  // Writes one data file for the period starting at `start` with the writer; returns its path.
  QString writeFile(const DateTime& start, const FileContent& content, const QString& encrypt = QStringLiteral("NO"),
                    const QString& compress = QStringLiteral("NO")) {
    QorXMLWriter writer(logger(), {}, clock_, kDataFileKey, dir_.path());
    QorXMLWriterSettings settings;
    settings.encryptXml = encrypt;
    settings.compressXml = compress;
    settings.utcTime = QStringLiteral("YES");
    settings.liveFolder = dataFolder_;
    settings.historicalFolder = dataFolder_;
    writer.setSettings(settings);
    writer.setTraceSource({QStringLiteral("m52904"), QStringLiteral("m52904"), QStringLiteral("1.0.1"), dir_.path()},
                          nullptr);
    const QString name = datafile::DataFileNamePattern(config_.item(QStringLiteral("M52904\\XML_FILE_NAME_FORMAT")))
                             .fileName(start);
    EXPECT_TRUE(writer.CreateFile(name, dataFolder_));
    EXPECT_TRUE(writer.WriteSpec(QStringLiteral("52904")));
    EXPECT_TRUE(writer.BeginWriteData());
    for (const auto& [node, tags] : content) {
      EXPECT_TRUE(writer.WriteNodeDescription(node, QStringLiteral("Node Name")));
      for (const auto& [tag, samples] : tags) {
        EXPECT_TRUE(writer.WriteTagDescription(tag, QStringLiteral("Source Tag Name")));
        for (const auto& [time, value] : samples) EXPECT_TRUE(writer.WriteDataDetails(time, value));
      }
    }
    EXPECT_TRUE(writer.EndWriteData());
    EXPECT_TRUE(writer.WriteTrace());
    EXPECT_TRUE(writer.CloseFile());
    return writer.filePath();
  }

  // Writes raw text as a file of the folder (for revision 2 and damaged files).
  QString writeRaw(const QString& name, const QByteArray& text) {
    const QString path = QDir(dataFolder_).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  QTemporaryDir dir_;
  QString dataFolder_;
  LogCapture log_;
  ManualClock clock_;
  QorConfiguration config_{QStringLiteral("test-config-key")};
};

// Minute samples of one hour: value(minute) for minutes 0..59.
template <typename Fn>
Samples minutesOf(const DateTime& hour, Fn value, int count = 60) {
  Samples s;
  for (int m = 0; m < count; ++m) s.emplace_back(hour.addMinutes(m), QVariant(value(m)));
  return s;
}

}  // namespace qor::test
