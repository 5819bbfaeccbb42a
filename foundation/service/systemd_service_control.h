#pragma once
// SystemdServiceControl: the service manager is systemd, asked through its `systemctl` program.
// A service is a systemd unit ("m30871" names m30871.service). States, from the unit's
// ActiveState: active → running, inactive/failed → stopped, activating → start pending,
// deactivating → stop pending, reloading → continue pending; a frozen unit (FreezerState) is
// paused, freezing → pause pending, thawing → continue pending; anything else is unknown. A unit
// systemd cannot find is not found; no systemd, no bus or no access is no manager.
// Requests: start and stop are queued without waiting for the job (the state shows pending
// meanwhile), pause and continue freeze and thaw the unit. Nothing asks for a password.
// Every call runs systemctl once and waits at most the timeout; a systemctl that is missing,
// cannot be run, crashes or does not answer in time gives an outcome, never a hang. A name that
// systemctl would read as a pattern, a path or an option is refused before anything runs.
// A computer name other than this computer is reached through systemctl's --host (ssh).
#include <QString>
#include <QStringList>

#include "foundation/service/service_control.h"

namespace qor {

class SystemdServiceControl final : public ServiceControl {
 public:
  static constexpr int kDefaultTimeoutMs = 5000;

  // program: the systemctl to run (a name looked up in PATH, or a path).
  explicit SystemdServiceControl(QString program = QStringLiteral("systemctl"), int timeoutMs = kDefaultTimeoutMs);

  ServiceQuery query(const QString& computer, const QString& service) override;
  ServiceCommandResult send(ServiceCommand command, const QString& computer, const QString& service) override;

  // The state code of a unit from its ActiveState and FreezerState properties.
  static int32_t stateOfUnit(const QString& activeState, const QString& freezerState);

  const QString& program() const { return program_; }
  int timeoutMs() const { return timeoutMs_; }

 private:
  struct Run;
  Run run(const QStringList& arguments) const;
  // The leading arguments for a computer; false (with *reason) for a name that is no host name.
  bool hostArguments(const QString& computer, QStringList* arguments, QString* reason) const;

  QString program_;
  int timeoutMs_;
};

}  // namespace qor
