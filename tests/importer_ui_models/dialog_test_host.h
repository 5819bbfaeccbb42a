#pragma once
// What the tests of the import's windows put into a test host (tests/target/target_test_host.h):
// facilities with variables linked to a collector, stored last runs, users of the host's user
// table with their passwords in the host's scrambled form.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/core/date_time.h"
#include "tests/target/target_test_host.h"

namespace qor::test {

// The host's scrambling of a stored password (the inverse of UnscrambleStoredPassword).
QString ScramblePassword(const QString& clear, const QString& head = QStringLiteral("Zq"),
                         const QString& tail = QStringLiteral("k3!"));

void AddHostUser(TargetTestHost& host, const QString& name, const QString& storedPassword, const QString& type);

// Names the facility and links one enabled variable per given id to the collector.
void AddLinkedVariables(TargetTestHost& host, const QString& facilityId, const QString& name, int32_t collector,
                        const QList<int32_t>& variableIds);

void StoreLastRun(TargetTestHost& host, int32_t collector, const QString& facilityId, const DateTime& lastRun,
                  const QString& auditUser = QStringLiteral("ADMIN"));

// The stored last run of a facility as "mm/dd/yyyy HH:nn:ss"; empty when it has none.
QString StoredLastRun(TargetTestHost& host, int32_t collector, const QString& facilityId);

}  // namespace qor::test
