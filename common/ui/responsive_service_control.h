#pragma once
// ResponsiveServiceControl: a service manager for windows. Each request runs the wrapped manager
// (systemctl behind SystemdServiceControl) on a worker thread while the window's event loop keeps
// running (painting, timers; user input waits), and gives up after a time limit: a manager that
// hangs shows "status query failed" / a refused request instead of freezing the window. A worker
// that outlives its request finishes on its own and its answer is dropped; the wrapped manager is
// shared with it, so it stays alive until then. The wrapped manager must allow calls from several
// threads at once (SystemdServiceControl runs one process per call and keeps no state).
#include <memory>

#include "foundation/service/service_control.h"

namespace qor {

class ResponsiveServiceControl final : public ServiceControl {
 public:
  static constexpr int kDefaultLimitMs = 8000;

  explicit ResponsiveServiceControl(std::shared_ptr<ServiceControl> inner, int limitMs = kDefaultLimitMs);

  ServiceQuery query(const QString& computer, const QString& service) override;
  ServiceCommandResult send(ServiceCommand command, const QString& computer, const QString& service) override;

  // The systemd manager behind a window: systemctl with its own time-out, and this wrapper.
  static std::unique_ptr<ServiceControl> ForWindows();

 private:
  std::shared_ptr<ServiceControl> inner_;
  int limitMs_;
};

}  // namespace qor
