#pragma once
// Values crossing the database layer.
// - Dates: a DateTime goes in as dateValue(d) (a QDateTime carrying the naive parts); on bind the
//   layer turns every QDateTime or QDate into what the driver must receive so that the value
//   stored is the value meant, whatever the zone of the client or of the server's session:
//     text "YYYY-MM-DD HH:MM:SS" for SQLite (it stores the text) and for Qt's PostgreSQL driver,
//       which would send a QDateTime as a time stamp WITH zone that the server then converts
//       into its session zone; text reaches a plain timestamp parameter or column unchanged;
//     a QDateTime with exactly those parts for ODBC, which binds the parts as they are.
//   Coming out, toDateTime() reads a QDateTime, a QDate or any text DateTime::parseAny accepts
//   (fractional seconds are dropped).
// - Statements for log lines: renderStatement() puts each bound value in place of its "?" as an
//   SQL literal (texts quoted with quotes doubled, NULL for a null), so a log line still shows the
//   statement with its values while the statement itself only ever carries parameters.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "foundation/core/date_time.h"
#include "foundation/db/providers.h"

class QSqlQuery;

namespace qor::db {

QVariant dateValue(const DateTime& value);
// A null date of the right type (for a parameter that may be empty).
QVariant nullDate();

std::optional<DateTime> toDateTime(const QVariant& value);

// How a driver receives dates (see above).
enum class DateBinding { Text, Parts };
DateBinding dateBindingOf(const Provider& provider);

// The value as the driver must receive it (dates as described above).
QVariant toBindValue(const QVariant& value, DateBinding binding);

// Binds the values to the prepared query's "?" placeholders in order, converted for the driver.
void bindParams(QSqlQuery& query, const QVariantList& params, DateBinding binding);

// The value as an SQL literal for a log line.
QString sqlLiteral(const QVariant& value);
// The statement with every "?" outside quotes and comments replaced by the literal of its value.
QString renderStatement(const QString& sql, const QVariantList& params);

}  // namespace qor::db
