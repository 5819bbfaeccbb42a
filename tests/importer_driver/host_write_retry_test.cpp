// The host-write recovery: how many tries a write gets, what the recovery is told, and how a
// cancelled wait or an exhausted count ends it.
#include "importer/core/driver/host_write_retry.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace qor {
namespace {

TEST(HostWriteRetry, TriesUntilWrittenCancelledOrOutOfAttempts) {
  struct Case {
    const char* name;
    int32_t attempts;
    int failuresBeforeSuccess;  // the write succeeds on try failuresBeforeSuccess + 1
    int cancelOnRecovery;       // the recovery of this failure (1-based) answers cancelled; 0: never
    HostWriteOutcome outcome;
    int writes;
    std::vector<int32_t> attemptsLeftSeen;
  };
  const Case cases[] = {
      {"first try", 3, 0, 0, HostWriteOutcome::Written, 1, {}},
      {"third try", 3, 2, 0, HostWriteOutcome::Written, 3, {3, 2}},
      {"never", 3, 100, 0, HostWriteOutcome::GaveUp, 3, {3, 2, 1}},
      {"cancelled in the second wait", 5, 100, 2, HostWriteOutcome::Cancelled, 2, {5, 4}},
      {"no attempts", 0, 0, 0, HostWriteOutcome::GaveUp, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int writes = 0;
    std::vector<int32_t> seen;
    QStringList lines;
    const HostWriteOutcome outcome = RetryHostWrite(
        c.attempts, [&] { return ++writes > c.failuresBeforeSuccess; },
        [&](int32_t left) {
          seen.push_back(left);
          return static_cast<int>(seen.size()) != c.cancelOnRecovery;
        },
        [&](const QString& line, int level) { lines << QString::number(level) + QStringLiteral(" ") + line; });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(seen, c.attemptsLeftSeen);
    EXPECT_EQ(lines, c.outcome == HostWriteOutcome::GaveUp ? QStringList{QStringLiteral("0 Unable to connect to Zintra.")}
                                                           : QStringList{});
  }
}

}  // namespace
}  // namespace qor
