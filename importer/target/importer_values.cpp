/*
 * Computes the importer's derived values. The audit user falls back to the program identity's
 * default when no override is set. A date becomes an SQL literal in the form DbType selects.
 * InitHostConnectionManager is the path through which initialising a manager updates DbType.
 */
#include "importer/target/importer_values.h"

#include "common/program_identity.h"
#include "importer/target/connection/connection_manager.h"

namespace qor {

QString ImporterValues::AuditUserName() const {
  // An override set to the empty text counts as none, so the default name is used.
  return auditUserOverride_.isEmpty() ? ImporterIdentity::DefaultAuditUserName() : auditUserOverride_;
}

QString ImporterValues::SqlDateLiteral(const DateTime& date) const {
  if (dbType_ == 1) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Twelve-hour clock: hour 0 gives 12 with AM, hour 12 gives 12 with PM, and hour 23 gives 11
    // with PM.
    const int hour12 = date.hour() % 12 == 0 ? 12 : date.hour() % 12;
    const QString text = QStringLiteral("%1-%2-%3 %4:%5:%6 %7")
                             .arg(date.day(), 2, 10, QLatin1Char('0'))
                             .arg(QLatin1String(kMonths[date.month() - 1]))
                             .arg(date.year(), 4, 10, QLatin1Char('0'))
                             .arg(hour12, 2, 10, QLatin1Char('0'))
                             .arg(date.minute(), 2, 10, QLatin1Char('0'))
                             .arg(date.second(), 2, 10, QLatin1Char('0'))
                             .arg(date.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    return QStringLiteral("TO_DATE('") + text + QStringLiteral("','dd-Mon-yyyy HH:MI:SS AM')");
  }
  if (dbType_ == 2) return QLatin1Char('\'') + date.toText(DateFormat::Sql) + QLatin1Char('\'');
  return QString();
}

bool InitHostConnectionManager(ConnectionManager& manager, const QorConfiguration& configuration,
                               ImporterValues& values) {
  // The current type is the starting value, so it survives when the configuration's type cannot be
  // read. The local value is stored back whether or not initialisation succeeded.
  int16_t dbType = values.DbType();
  const bool initialised = InitConnectionManager(manager, configuration, dbType);
  values.setDbType(dbType);
  return initialised;
}

}  // namespace qor
