#pragma once
// RetryHostWrite: the recovery of a host write. A write that answers false (the host could not be
// reached or the store failed) is tried again, up to `attempts` times in all; after each failure
// `recover` is called with the attempts left, counting the failed one (it logs, drops the
// connection and waits), and ends the retries when it answers false (the import was cancelled).
// After the last failed attempt the helper logs "Unable to connect to Zintra." at level 0 through
// `log`. With attempts below 1 nothing is tried and the write counts as given up.
#include <QString>
#include <cstdint>
#include <functional>

namespace qor {

enum class HostWriteOutcome { Written, Cancelled, GaveUp };

HostWriteOutcome RetryHostWrite(int32_t attempts, const std::function<bool()>& write,
                                const std::function<bool(int32_t attemptsLeft)>& recover,
                                const std::function<void(const QString& line, int level)>& log);

}  // namespace qor
