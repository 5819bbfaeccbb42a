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

// Each program bounds its list its own way: the importer's by 32000 before and 20000 after a
// line, the collector's by 10000 before and never after.
TEST(ActivityLog, EachProgramsListLimitsApply) {
  struct Case {
    const char* program;
    ActivityListLimits limits;
    int linesBefore;
    int expectedClears;
    int expectedLines;
  } cases[] = {
      {"importer, 20000 lines", ActivityListLimits{}, 20000, 1, 0},
      {"importer, 32001 lines", ActivityListLimits{}, 32001, 1, 1},
      {"collector, 10000 lines", ActivityListLimits{10000, ActivityListLimits::kNever}, 10000, 0, 10001},
      {"collector, 10001 lines", ActivityListLimits{10000, ActivityListLimits::kNever}, 10001, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Fixture f;
    f.log.setEnabled(false);
    ActivityLog activity(f.log, false, c.limits);
    activity.setSink(&f.sink);
    for (int i = 0; i < c.linesBefore; ++i) f.sink.lines << QString();
    activity.LogActivity(QStringLiteral("new line"), 0);
    EXPECT_EQ(f.sink.clears, c.expectedClears);
    EXPECT_EQ(f.sink.lines.size(), c.expectedLines);
  }
}

// Lines a window's own action reports go to its list only, whatever the verbosity; without a
// list they go nowhere.
TEST(ActivityLog, ListOnlyLinesBypassTheLog) {
  Fixture f;
  ActivityLog activity(f.log, false);
  activity.AppendToList(QStringLiteral("no list yet"));
  activity.setSink(&f.sink);
  f.log.setVerbosity(0);
  activity.AppendToList(QStringLiteral("Connection to Zintra was established."));
  EXPECT_EQ(f.sink.lines, QStringList({QStringLiteral("Connection to Zintra was established.")}));
  EXPECT_TRUE(f.log.currentFilePath().isEmpty());  // nothing was written to the log
}

}  // namespace
}  // namespace qor::test
