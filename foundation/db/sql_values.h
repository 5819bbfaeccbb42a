#pragma once
// Values crossing the database layer.
// - Dates: a DateTime goes in as dateValue(d) (a QDateTime carrying the naive parts); on bind the
//   layer turns every QDateTime or QDate into what the engine stores: text "YYYY-MM-DD HH:MM:SS"
//   for SQLite, a timestamp with exactly those parts for PostgreSQL and ODBC (no time-zone shift).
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

// The value as the driver of that engine must receive it (dates as described above).
QVariant toBindValue(const QVariant& value, Engine engine);

// Binds the values to the prepared query's "?" placeholders in order, converted for the engine.
void bindParams(QSqlQuery& query, const QVariantList& params, Engine engine);

// The value as an SQL literal for a log line.
QString sqlLiteral(const QVariant& value);
// The statement with every "?" outside quotes and comments replaced by the literal of its value.
QString renderStatement(const QString& sql, const QVariantList& params);

}  // namespace qor::db
