#pragma once
// FakeServiceControl: an in-memory service manager for tests of everything that watches or
// controls a service. Services are added by name with a state; a request changes the state the
// way a real manager would (start: running, stop: stopped, pause a running service: paused,
// continue a paused one: running), at once or, with pending transitions on, through the pending
// state until settle(). The manager can be made unreachable, its state reads can be made to fail
// and its requests to be refused. Every request is recorded. Names are compared exactly.
#include <QHash>
#include <QList>
#include <QString>

#include "foundation/service/service_control.h"

namespace qor {

class FakeServiceControl final : public ServiceControl {
 public:
  struct Request {
    ServiceCommand command;
    QString computer;
    QString service;
    bool operator==(const Request&) const = default;
  };

  void setService(const QString& name, int32_t state) { states_.insert(name, state); }
  void removeService(const QString& name) { states_.remove(name); }
  bool hasService(const QString& name) const { return states_.contains(name); }
  int32_t state(const QString& name) const { return states_.value(name, ServiceState::kUnknown); }

  void setManagerReachable(bool value) { reachable_ = value; }
  void setQueryFails(bool value) { queryFails_ = value; }
  // A non-empty reason refuses every request with it ("Access denied" ...).
  void setRefusal(const QString& reason) { refusal_ = reason; }
  // On: start and stop leave the service start/stop pending until settle().
  void setPendingTransitions(bool value) { pendingTransitions_ = value; }
  // Pending states reach their end: start pending → running, stop pending → stopped.
  void settle();

  const QList<Request>& requests() const { return requests_; }
  int queryCount() const { return queryCount_; }
  const QString& lastQueriedComputer() const { return lastQueriedComputer_; }

  ServiceQuery query(const QString& computer, const QString& service) override;
  ServiceCommandResult send(ServiceCommand command, const QString& computer, const QString& service) override;

 private:
  QHash<QString, int32_t> states_;
  bool reachable_ = true;
  bool queryFails_ = false;
  bool pendingTransitions_ = false;
  QString refusal_;
  QList<Request> requests_;
  int queryCount_ = 0;
  QString lastQueriedComputer_;
};

}  // namespace qor
