/*
 * query counts every call and records its computer before any check. Its checks run in a fixed
 * order: reachability, then existence, then the read failure. So a missing service reports
 * NotFound even while reads are set to fail. send records every request before checking
 * reachability, refusal and existence, then changes the stored state. settle completes any pending
 * states.
 */
#include "foundation/service/fake_service_control.h"

namespace qor {

void FakeServiceControl::settle() {
  for (auto it = states_.begin(); it != states_.end(); ++it) {
    // Only the two pending states change; paused, running and stopped services keep their state.
    if (it.value() == ServiceState::kStartPending) it.value() = ServiceState::kRunning;
    if (it.value() == ServiceState::kStopPending) it.value() = ServiceState::kStopped;
  }
}

ServiceQuery FakeServiceControl::query(const QString& computer, const QString& service) {
  ++queryCount_;
  lastQueriedComputer_ = computer;
  if (!reachable_) return {ServiceQueryOutcome::NoManager, ServiceState::kUnknown, QStringLiteral("manager unreachable")};
  if (!states_.contains(service)) {
    return {ServiceQueryOutcome::NotFound, ServiceState::kUnknown, QStringLiteral("no service ") + service};
  }
  if (queryFails_) return {ServiceQueryOutcome::QueryFailed, ServiceState::kUnknown, QStringLiteral("state unreadable")};
  return {ServiceQueryOutcome::Ok, states_.value(service), QString()};
}

ServiceCommandResult FakeServiceControl::send(ServiceCommand command, const QString& computer,
                                              const QString& service) {
  // Recorded first, so unreachable, refused and unknown-service requests still appear in
  // requests().
  requests_.append({command, computer, service});
  if (!reachable_) return {false, QStringLiteral("manager unreachable")};
  if (!refusal_.isEmpty()) return {false, refusal_};
  auto it = states_.find(service);
  if (it == states_.end()) return {false, QStringLiteral("no service ") + service};
  // A reference into the hash, so the assignments below change the stored state.
  int32_t& state = it.value();
  switch (command) {
    case ServiceCommand::Start:
      // Start and Stop ignore the current state: starting a running service leaves it running, or
      // start pending when transitions are pending.
      state = pendingTransitions_ ? ServiceState::kStartPending : ServiceState::kRunning;
      return {true, QString()};
    case ServiceCommand::Stop:
      state = pendingTransitions_ ? ServiceState::kStopPending : ServiceState::kStopped;
      return {true, QString()};
    case ServiceCommand::Pause:
      // A start-pending service cannot be paused until settle() makes it running.
      if (state != ServiceState::kRunning) return {false, QStringLiteral("service is not running")};
      state = ServiceState::kPaused;
      return {true, QString()};
    case ServiceCommand::Continue:
      if (state != ServiceState::kPaused) return {false, QStringLiteral("service is not paused")};
      state = ServiceState::kRunning;
      return {true, QString()};
  }
  // Reached only for a command value outside the four listed enumerators.
  return {false, QStringLiteral("unknown request")};
}

}  // namespace qor
