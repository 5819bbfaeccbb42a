#include "importer/core/driver/import_settings.h"

#include "foundation/config/qor_configuration.h"
#include "common/value_conversions.h"

namespace qor {

namespace {

int32_t WholeNumber(const QorConfiguration& config, const char* key, int32_t fallback) {
  return Int32OfText(config.item(QString::fromLatin1(key))).value_or(fallback);
}

bool ExactlyTrue(const QorConfiguration& config, const char* key) {
  return config.item(QString::fromLatin1(key)) == QStringLiteral("TRUE");
}

bool Converts(const QorConfiguration& config, const char* key) {
  return ConvertsToTrue(config.item(QString::fromLatin1(key)));
}

}  // namespace

ImportSettings ImportSettings::Read(const QorConfiguration& config) {
  ImportSettings s;
  s.sourceAttempts = WholeNumber(config, "SOURCE\\RECOVERY\\ATTEMPTS", 6);
  s.sourceWaitSeconds = WholeNumber(config, "SOURCE\\RECOVERY\\SECONDS", 10);
  s.staticCommonImport = Converts(config, "SOURCE\\STATICCOMMONIMPORT");
  s.cacheEnabled = ExactlyTrue(config, "SOURCE\\CACHE\\ENABLED");
  s.limitByDatapoints = ExactlyTrue(config, "SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS");
  s.limitByDays = ExactlyTrue(config, "SOURCE\\CACHE\\LIMIT_BY_DAYS");
  s.limitByBytes = ExactlyTrue(config, "SOURCE\\CACHE\\LIMIT_BY_BYTES");
  s.datapointsSetpoint = WholeNumber(config, "SOURCE\\CACHE\\LIMIT_BY_DATAPOINTS_SETPOINT", 60480);
  s.daysSetpoint = WholeNumber(config, "SOURCE\\CACHE\\LIMIT_BY_DAYS_SETPOINT", 14);
  s.bytesSetpoint = WholeNumber(config, "SOURCE\\CACHE\\LIMIT_BY_BYTES_SETPOINT", 483840);
  s.targetAttempts = WholeNumber(config, "TARGET\\RECOVERY\\ATTEMPTS", 6);
  s.targetWaitSeconds = WholeNumber(config, "TARGET\\RECOVERY\\SECONDS", 10);
  s.indirect = Converts(config, "ZINTRA\\G2_INDIRECT_TYPE");
  s.startShiftMinutes = WholeNumber(config, "OPTIONS\\AUTOMATED_IMPORT\\STARTDATE_SHIFT_MINUTE", 0);
  s.throttle = Converts(config, "OPTIONS\\PERFORMANCE\\THROTTLE");
  s.pollWait = config.item(QStringLiteral("OPTIONS\\PERFORMANCE\\POLL_WAIT"));
  s.msgBefore = Converts(config, "OPTIONS\\PERFORMANCE\\MSG_BEFORE");
  s.msgAfter = Converts(config, "OPTIONS\\PERFORMANCE\\MSG_AFTER");
  s.interfaceId = WholeNumber(config, "ZINTRA\\G2_SERVER_INTERFACE_ID", 0);
  return s;
}

}  // namespace qor
