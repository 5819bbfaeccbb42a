#pragma once
// A scheduler under test: a temporary program folder with the collector's configuration saved
// in it (so each due tick really reads the file again), a clock the test sets, a real log read
// back line by line, the activity lines, and a fake source reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "collector/service/collector_scheduler.h"
#include "common/collector_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"
#include "foundation/service/qor_timer.h"
#include "tests/collector_service/fake_run_source.h"
#include "tests/foundation/log_test_support.h"

namespace qor::test {

inline DateTime at(int h, int mi, int s = 0) { return DateTime::of(2024, 1, 31, h, mi, s); }

class SchedulerFixture {
 public:
  SchedulerFixture() {
    logger.setLogPath(folder.filePath(QStringLiteral("log")));
    logger.setEnabled(true);
    logger.setBufferLength(1);
    logger.setVerbosity(9);
    config.setLogHandler(&logger);
    config.setPath(configPath());
    DefineCommonCollectorSettings(config, folder.path());
    DefineCustomCollectorSettings(config);
    set(CollectorKeys::kLogVerbosity, QStringLiteral("9"));
    EXPECT_TRUE(config.SaveConfig());
  }

  QString configPath() const { return folder.filePath(QStringLiteral("m52904.xml")); }
  void set(const char* key, const QString& value) { config.setItem(QString::fromLatin1(key), value); }
  // Stores values in the file; the file's time is moved on so a watch sees the change even
  // within the file system's time resolution.
  void saveWith(std::initializer_list<std::pair<const char*, QString>> values) {
    for (const auto& [key, value] : values) set(key, value);
    ASSERT_TRUE(config.SaveConfig());
    touchConfiguration();
  }
  void touchConfiguration() {
    static int step = 0;
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(++step * 10), QFileDevice::FileModificationTime));
  }

  CollectorScheduler& make(CollectorSchedulerMode mode) {
    scheduler = std::make_unique<CollectorScheduler>(mode, source, config, logger, clock,
                                                     [this](const QString& line, int level) {
                                                       activity.emplace_back(line, level);
                                                       logger.WriteLog(line, level);
                                                     });
    return *scheduler;
  }
  // A tick at the given time.
  void tickAt(const DateTime& now) {
    clock.set(now);
    scheduler->MyMinuteTimer_Timer();
  }

  // Every log message so far, over all log files (named by their opening time), without the time
  // stamp.
  QStringList logLines() const {
    QStringList lines;
    const QDir dir(folder.filePath(QStringLiteral("log")));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
      lines << logMessages(dir.filePath(name));
    }
    return lines;
  }
  bool logged(const QString& line) const { return logLines().contains(line); }
  bool loggedStartingWith(const QString& start) const {
    for (const QString& line : logLines()) {
      if (line.startsWith(start)) return true;
    }
    return false;
  }
  QStringList activityLines() const {
    QStringList lines;
    for (const auto& a : activity) lines << a.first;
    return lines;
  }

  QTemporaryDir folder;
  ManualClock clock{at(10, 30, 20)};
  QorLoggerTXT logger{clock, folder.path(), QStringLiteral("m52904")};
  QorConfiguration config;
  FakeRunSource source;
  std::vector<std::pair<QString, int>> activity;
  std::unique_ptr<CollectorScheduler> scheduler;
};

}  // namespace qor::test
