#include "foundation/db/db_error.h"

#include <QSqlError>

#include "foundation/db/connection_string.h"

namespace qor::db {

DbError DbError::make(const QString& number, const QString& description) {
  return DbError{number, maskSecrets(description)};
}

DbError DbError::fromQt(const QSqlError& error, const QString& fallbackNumber) {
  QString number = error.nativeErrorCode().trimmed();
  if (number.isEmpty()) number = fallbackNumber;
  // The database's own text says what went wrong; the driver's text only which call failed.
  QString description = error.databaseText().trimmed();
  if (description.isEmpty()) description = error.driverText().trimmed();
  if (description.isEmpty()) description = QStringLiteral("Unknown database error");
  return make(number, description);
}

}  // namespace qor::db
