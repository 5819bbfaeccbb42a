#pragma once
// ServiceControl: the platform's service manager as the status windows need it: read a named
// service's state, and ask it to start, stop, pause or continue. Every operation takes a computer
// name (empty: this computer) and the service's name. Implementations never throw and never
// block for long: every failure comes back as an outcome with a reason for the log.
// SystemdServiceControl talks to systemd; FakeServiceControl keeps services in memory for tests.
#include <QString>
#include <cstdint>

namespace qor {

// The state codes of a service, as the status texts know them.
namespace ServiceState {
constexpr int32_t kStopped = 1;
constexpr int32_t kStartPending = 2;
constexpr int32_t kStopPending = 3;
constexpr int32_t kRunning = 4;
constexpr int32_t kContinuePending = 5;
constexpr int32_t kPausePending = 6;
constexpr int32_t kPaused = 7;
constexpr int32_t kUnknown = 0;  // a state the manager reports that none of the above describes
}  // namespace ServiceState

enum class ServiceQueryOutcome {
  Ok,           // state holds the service's state
  NotFound,     // the manager answered and knows no such service
  NoManager,    // the service manager could not be reached or refused us
  QueryFailed,  // reached, but the state could not be read (no answer in time, an unreadable answer)
};

struct ServiceQuery {
  ServiceQueryOutcome outcome = ServiceQueryOutcome::QueryFailed;
  int32_t state = ServiceState::kUnknown;
  QString reason;  // why it failed, for the log; empty on success
};

enum class ServiceCommand { Start, Stop, Pause, Continue };

struct ServiceCommandResult {
  bool ok = false;
  QString reason;  // why it failed, for the log; empty on success
};

class ServiceControl {
 public:
  virtual ~ServiceControl() = default;
  virtual ServiceQuery query(const QString& computer, const QString& service) = 0;
  // Hands the request to the manager and returns; the state shows the outcome later (a stop
  // that takes a minute shows "Stop Pending" meanwhile).
  virtual ServiceCommandResult send(ServiceCommand command, const QString& computer, const QString& service) = 0;
};

// "start", "stop", "pause", "continue": for log lines.
QString serviceCommandName(ServiceCommand command);

}  // namespace qor
