#pragma once
// DbError: what a database operation reports when it fails. number is the driver's own code
// (SQLSTATE for PostgreSQL, the engine's code for SQLite, the native code of an ODBC driver), or
// a standard SQLSTATE class when the driver gives none ("08001" could not connect, "HY000" any
// other failure). text() is "number - description", the shape every log line and message shows.
// A description never carries a password: Password=/PWD= values are masked before it is kept.
#include <QString>

class QSqlError;

namespace qor::db {

struct DbError {
  QString number;
  QString description;

  bool isSet() const { return !number.isEmpty() || !description.isEmpty(); }
  QString text() const { return number + QStringLiteral(" - ") + description; }
  void clear() { *this = DbError(); }

  static DbError make(const QString& number, const QString& description);
  // The driver's error; fallbackNumber is used when the driver gives no code of its own.
  static DbError fromQt(const QSqlError& error, const QString& fallbackNumber = QStringLiteral("HY000"));
};

namespace SqlState {
inline constexpr const char* kCannotConnect = "08001";
inline constexpr const char* kGeneral = "HY000";
inline constexpr const char* kInvalidName = "42602";       // a table, column or procedure name that is refused
inline constexpr const char* kWrongParameters = "07001";   // parameter list does not fit the procedure
inline constexpr const char* kNotOpen = "08003";           // connection is not open
inline constexpr const char* kCannotOpenFile = "14";       // SQLite: unable to open database file
}  // namespace SqlState

}  // namespace qor::db
