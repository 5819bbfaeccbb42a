// LogActivity: the log always, the window's list only in interactive mode and within verbosity,
// and the list kept from growing without bound.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "common/program/activity_log.h"

namespace qor::test {
namespace {

class ListSink : public ActivitySink {
 public:
  QStringList lines;
  int clears = 0;
  void AppendActivityLine(const QString& line) override { lines << line; }
  void ClearActivity() override {
    lines.clear();
    ++clears;
  }
  int ActivityLineCount() const override { return static_cast<int>(lines.size()); }
};

struct Fixture {
  QTemporaryDir folder;
  ManualClock clock{DateTime::of(2026, 3, 9, 8, 0, 0)};
  QorLoggerTXT log{clock, folder.path(), QStringLiteral("m30871")};
  ListSink sink;
  Fixture() {
    log.setLogPath(folder.filePath(QStringLiteral("log")));
    log.setEnabled(true);
    log.setBufferLength(1);
    log.setVerbosity(2);
  }
};

TEST(ActivityLog, InteractiveLinesWithinVerbosityReachTheList) {
  Fixture f;
  ActivityLog activity(f.log, /*serviceMode=*/false);
  activity.setSink(&f.sink);
  activity.LogActivity(QStringLiteral("shown"), 2);
  activity.LogActivity(QStringLiteral("too detailed"), 3);
  EXPECT_EQ(f.sink.lines, QStringList({QStringLiteral("shown")}));
  EXPECT_TRUE(activity.wants(2));
  EXPECT_FALSE(activity.wants(3));
}

TEST(ActivityLog, ServiceModeNeverTouchesTheList) {
  Fixture f;
  ActivityLog activity(f.log, /*serviceMode=*/true);
  activity.setSink(&f.sink);
  activity.LogActivity(QStringLiteral("to the log only"), 0);
  EXPECT_TRUE(f.sink.lines.isEmpty());
  QFile file(f.log.currentFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("to the log only")));
}

TEST(ActivityLog, AListPastTwentyThousandLinesIsEmptied) {
  Fixture f;
  f.log.setEnabled(false);  // only the list matters here
  ActivityLog activity(f.log, false);
  activity.setSink(&f.sink);
  for (int i = 0; i < ActivityLog::kClearAfterAbove; ++i) f.sink.lines << QString();
  activity.LogActivity(QStringLiteral("line 20001"), 0);
  EXPECT_EQ(f.sink.clears, 1);
  EXPECT_TRUE(f.sink.lines.isEmpty());
  activity.LogActivity(QStringLiteral("next"), 0);
  EXPECT_EQ(f.sink.lines, QStringList({QStringLiteral("next")}));
}

}  // namespace
}  // namespace qor::test
