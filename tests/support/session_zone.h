#pragma once
// The PostgreSQL session zone of the tests. libpq takes the zone of a new session from PGTZ, so a
// test can open its connections in a zone west or east of UTC (the server stays in its own):
//
//   test::ScopedSessionZone zone("America/Chicago");   // sessions opened from here on
//   ... open connections, write, read ...
//
// sessionZoneNow() is the wall-clock time now in the zone the session reports (SHOW TimeZone),
// worked out on the client: what the server's own "local time" must read in that session.
#include <QByteArray>
#include <QString>
#include <optional>

#include "foundation/core/date_time.h"

namespace qor::db {
class Connection;
}

namespace qor::test {

// The zones west and east of UTC the database tests run in (Kolkata's half hour included).
inline constexpr const char* kZoneWest = "America/Chicago";
inline constexpr const char* kZoneEast = "Asia/Kolkata";

class ScopedSessionZone {
 public:
  explicit ScopedSessionZone(const char* zone);
  ~ScopedSessionZone();
  ScopedSessionZone(const ScopedSessionZone&) = delete;
  ScopedSessionZone& operator=(const ScopedSessionZone&) = delete;

 private:
  bool had_;
  QByteArray old_;
};

// The session's zone name; empty (and error) when it cannot be read or is not a zone Qt knows.
QString sessionZoneName(db::Connection& connection, QString* error);
// Now in the session's zone, whole seconds; nullopt (and error) when the zone is not known.
std::optional<DateTime> sessionZoneNow(db::Connection& connection, QString* error);

}  // namespace qor::test
