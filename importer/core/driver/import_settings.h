#pragma once
// ImportSettings: the configuration values one import works with, read once when the import
// starts (the configuration changes only between imports: the scheduler re-reads the file before
// each one). Each flag is compared the way its key is meant to be:
//   exactly "TRUE":           SOURCE\CACHE\ENABLED and the three SOURCE\CACHE\LIMIT_BY_* flags
//   converts to True:         SOURCE\STATICCOMMONIMPORT, ZINTRA\G2_INDIRECT_TYPE,
//                             OPTIONS\PERFORMANCE\THROTTLE, MSG_BEFORE, MSG_AFTER
// (ConvertsToTrue: "true" in any case or a non-zero number; anything else is False).
// Whole numbers that are not numeric fall back to the key's default.
#include <QString>
#include <cstdint>

#include "common/config_flags.h"

namespace qor {

class QorConfiguration;

struct ImportSettings {
  int32_t sourceAttempts = 6;
  int32_t sourceWaitSeconds = 10;
  bool staticCommonImport = false;

  bool cacheEnabled = true;
  bool limitByDatapoints = true;
  bool limitByDays = true;
  bool limitByBytes = true;
  int32_t datapointsSetpoint = 60480;
  int32_t daysSetpoint = 14;
  int32_t bytesSetpoint = 483840;

  int32_t targetAttempts = 6;
  int32_t targetWaitSeconds = 10;

  bool indirect = true;
  int32_t startShiftMinutes = 0;

  bool throttle = false;
  QString pollWait = QStringLiteral("500");  // validated at every pause, as written
  bool msgBefore = true;
  bool msgAfter = true;

  int32_t interfaceId = 0;  // ZINTRA\G2_SERVER_INTERFACE_ID

  static ImportSettings Read(const QorConfiguration& config);
};

}  // namespace qor
