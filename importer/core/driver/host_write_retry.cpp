/*
 * Calls write up to attempts times, stopping at the first success. After each failure, recover
 * gets the attempts left counting the failed one: with attempts 3 it sees 3, 2, then 1.
 */
#include "importer/core/driver/host_write_retry.h"

namespace qor {

HostWriteOutcome RetryHostWrite(int32_t attempts, const std::function<bool()>& write,
                                const std::function<bool(int32_t attemptsLeft)>& recover,
                                const std::function<void(const QString& line, int level)>& log) {
  for (int32_t i = 1; i <= attempts; ++i) {
    if (write()) return HostWriteOutcome::Written;
    if (!recover(attempts - i + 1)) return HostWriteOutcome::Cancelled;
  }
  log(QStringLiteral("Unable to connect to Zintra."), 0);
  return HostWriteOutcome::GaveUp;
}

}  // namespace qor
