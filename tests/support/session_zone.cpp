/*
 * Sets PGTZ for the lifetime of a scope and puts back the earlier value, or its absence, on
 * destruction. Reads the zone a session reports and accepts it only if QTimeZone knows the name.
 * It then works out the wall-clock time now in that zone on the client.
 */
#include "tests/support/session_zone.h"

#include <QDateTime>
#include <QTimeZone>

#include "foundation/db/connection.h"
#include "foundation/db/query.h"

namespace qor::test {

ScopedSessionZone::ScopedSessionZone(const char* zone)
    : had_(qEnvironmentVariableIsSet("PGTZ")), old_(qgetenv("PGTZ")) {
  qputenv("PGTZ", zone);
}

ScopedSessionZone::~ScopedSessionZone() {
  if (had_) {
    qputenv("PGTZ", old_);
  } else {
    qunsetenv("PGTZ");
  }
}

QString sessionZoneName(db::Connection& connection, QString* error) {
  db::Query q(connection);
  if (!q.exec(QStringLiteral("SHOW TimeZone")) || !q.next()) {
    *error = QStringLiteral("Cannot read the session zone: %1").arg(q.lastError().text());
    return {};
  }
  const QString name = q.value(0).toString();
  // A name the server accepts but Qt cannot resolve is rejected here, so sessionZoneNow never
  // converts with an invalid zone.
  if (!QTimeZone(name.toUtf8()).isValid()) {
    *error = QStringLiteral("The session zone '%1' is not a zone Qt knows").arg(name);
    return {};
  }
  return name;
}

std::optional<DateTime> sessionZoneNow(db::Connection& connection, QString* error) {
  const QString name = sessionZoneName(connection, error);
  if (name.isEmpty()) return std::nullopt;
  // Qt's zone data does the conversion, not the server's; only whole seconds reach fromParts, so
  // milliseconds are dropped.
  const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(name.toUtf8()));
  return DateTime::fromParts(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                             now.time().minute(), now.time().second());
}

}  // namespace qor::test
