/*
 * Reads one import's settings from the configuration in a single pass. Each key goes through the
 * helper that matches how it is compared: whole numbers with a fallback, flags that must read
 * exactly "TRUE", and flags that go through ConvertsToTrue. The result is a plain value that the
 * import keeps for its whole run.
 */
#include "importer/core/driver/import_settings.h"

#include "common/importer_config_keys.h"
#include "common/interface_id.h"
#include "foundation/config/qor_configuration.h"
#include "common/value_conversions.h"

namespace qor {

namespace {

// A value that Int32OfText cannot turn into a 32-bit whole number yields the fallback, so "abc"
// for the source attempts gives 6.
int32_t WholeNumber(const QorConfiguration& config, const char* key, int32_t fallback) {
  return Int32OfText(config.item(QString::fromLatin1(key))).value_or(fallback);
}

bool ExactlyTrue(const QorConfiguration& config, const char* key) {
  // Case matters here: "true" or "True" give False, unlike the keys read through Converts.
  return config.item(QString::fromLatin1(key)) == QStringLiteral("TRUE");
}

bool Converts(const QorConfiguration& config, const char* key) {
  return ConvertsToTrue(config.item(QString::fromLatin1(key)));
}

}  // namespace

ImportSettings ImportSettings::Read(const QorConfiguration& config) {
  using namespace ImporterKeys;
  ImportSettings s;
  s.sourceAttempts = WholeNumber(config, kSourceRecoveryAttempts, 6);
  s.sourceWaitSeconds = WholeNumber(config, kSourceRecoverySeconds, 10);
  s.staticCommonImport = Converts(config, kStaticCommonImport);
  s.cacheEnabled = ExactlyTrue(config, kCacheEnabled);
  s.limitByDatapoints = ExactlyTrue(config, kCacheLimitByDatapoints);
  s.limitByDays = ExactlyTrue(config, kCacheLimitByDays);
  s.limitByBytes = ExactlyTrue(config, kCacheLimitByBytes);
  s.datapointsSetpoint = WholeNumber(config, kCacheLimitByDatapointsSetpoint, 60480);
  s.daysSetpoint = WholeNumber(config, kCacheLimitByDaysSetpoint, 14);
  s.bytesSetpoint = WholeNumber(config, kCacheLimitByBytesSetpoint, 483840);
  s.targetAttempts = WholeNumber(config, kTargetRecoveryAttempts, 6);
  s.targetWaitSeconds = WholeNumber(config, kTargetRecoverySeconds, 10);
  s.indirect = Converts(config, kG2IndirectType);
  s.startShiftMinutes = WholeNumber(config, kStartdateShiftMinute, 0);
  s.throttle = Converts(config, kPerformanceThrottle);
  // The poll wait is kept as raw text and is not converted here.
  s.pollWait = config.item(QString::fromLatin1(kPerformancePollWait));
  s.msgBefore = Converts(config, kPerformanceMsgBefore);
  s.msgAfter = Converts(config, kPerformanceMsgAfter);
  s.interfaceId = DesignatedInterfaceId(config);
  return s;
}

}  // namespace qor
