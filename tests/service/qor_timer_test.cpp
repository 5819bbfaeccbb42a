/*
 * Tests the GUID source and QorTimer, a timer that runs only while it is enabled and has a
 * positive interval, and that raises its Timer signal on each tick. Each timer takes a fresh GUID
 * as its default id, and with a logger it brackets each callback with entry and exit lines under
 * that id. setOwner ties a timer to a QObject so the timer stops when that object is destroyed.
 * Ticking tests run the Qt event loop through runEventsUntil with a time limit.
 */
#include "foundation/service/qor_timer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "foundation/service/qorguid.h"
#include "tests/foundation/log_test_support.h"
#include "tests/service/event_wait.h"

namespace qor {
namespace {

// Anchored pattern for uppercase hex in 8-4-4-4-12 groups with no braces.
const QRegularExpression kGuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

TEST(QorguidTest, UppercaseWithoutBracesAndNeverTwice) {
  QSet<QString> seen;
  for (int i = 0; i < 1000; ++i) {
    const QString guid = Qorguid::GetNewGUID();
    ASSERT_TRUE(kGuid.match(guid).hasMatch()) << guid.toStdString();
    seen.insert(guid);
  }
  // A thousand distinct entries in the set means no GUID repeated in this sample.
  EXPECT_EQ(seen.size(), 1000);
}

TEST(QorTimerTest, StartsDisabledWithoutIntervalAndAFreshId) {
  QorTimer timer;
  EXPECT_EQ(timer.interval(), 0);
  EXPECT_FALSE(timer.enabled());
  EXPECT_FALSE(timer.running());
  EXPECT_TRUE(kGuid.match(timer.id()).hasMatch()) << timer.id().toStdString();
  // A second timer built on the spot must get a different id.
  EXPECT_NE(timer.id(), QorTimer().id());
}

TEST(QorTimerTest, RunsOnlyWhileEnabledWithAnInterval) {
  QorTimer timer;
  timer.setEnabled(true);
  EXPECT_FALSE(timer.running()) << "no interval yet";
  timer.setInterval(100);
  EXPECT_TRUE(timer.running());
  // An interval of 0 stops the timer but leaves it enabled, so setting 50 later starts it again
  // without another setEnabled.
  timer.setInterval(-5);
  EXPECT_EQ(timer.interval(), 100) << "a negative interval is ignored";
  EXPECT_TRUE(timer.running());
  timer.setInterval(0);
  EXPECT_FALSE(timer.running()) << "interval 0 stops a running timer";
  EXPECT_TRUE(timer.enabled());
  timer.setInterval(50);
  EXPECT_TRUE(timer.running());
  timer.setEnabled(false);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.interval(), 50);
}

TEST(QorTimerTest, TicksRaiseTimerBetweenTwoLogLines) {
  test::LoggerFixture f;
  // Verbosity 2 lets the callback entry and exit lines reach the captured messages.
  f.logger.setVerbosity(2);
  QorTimer timer(&f.logger);
  timer.setId(QStringLiteral("NTService_Scheduler"));
  int ticks = 0;
  QObject::connect(&timer, &QorTimer::Timer, [&] {
    ++ticks;
    // Logging from the slot shows where the signal is raised, between the entry and exit lines.
    f.logger.WriteLog(QStringLiteral("tick"), 0);
  });
  timer.setInterval(20);
  timer.setEnabled(true);
  ASSERT_TRUE(test::runEventsUntil([&] { return ticks >= 2; }, 5000));
  timer.setEnabled(false);
  const QStringList lines = f.messages();
  // Only the first two ticks are compared, since more may arrive before the timer is disabled.
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines.mid(0, 6), (QStringList{QStringLiteral("NTService_Scheduler callback entered."), QStringLiteral("tick"),
                                          QStringLiteral("NTService_Scheduler callback exited."),
                                          QStringLiteral("NTService_Scheduler callback entered."), QStringLiteral("tick"),
                                          QStringLiteral("NTService_Scheduler callback exited.")}));
}

TEST(QorTimerTest, RaiseTimerRaisesAtOnce) {
  QorTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &QorTimer::Timer, [&] { ++ticks; });
  // RaiseTimer emits synchronously, so the count is 1 with no event loop running.
  timer.RaiseTimer();
  EXPECT_EQ(ticks, 1);
}

TEST(QorTimerTest, StopsWhenItsOwnerGoesAway) {
  auto owner = std::make_unique<QObject>();
  QorTimer timer;
  timer.setOwner(owner.get());
  timer.setInterval(1000);
  timer.setEnabled(true);
  ASSERT_TRUE(timer.running());
  // Destroying the owner stops the timer even though it was never disabled.
  owner.reset();
  EXPECT_FALSE(timer.running());
}

}  // namespace
}  // namespace qor
