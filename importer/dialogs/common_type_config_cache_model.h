#pragma once
// CommonTypeConfigCacheModel: the cache settings dialog without its window. It holds the
// dialog's controls (the Enabled/Disabled choice, three check boxes and their setpoint fields as
// text), loads them from the configuration and applies them back. The window binds its widgets
// to these fields and calls Load when it opens and Apply on "check".
//
// Apply writes ENABLED and the three LIMIT_BY flags ("TRUE"/"FALSE"), then the setpoints in the
// order datapoints, bytes, days: numeric text is stored as its whole number (rounded), clamped to
// the setpoint's range; any other text shows "Invalid value provided for '<key>'. Will use
// previous value." (title "Validation failed") and the field is reloaded from the configuration.
// The configuration is changed in memory only; saving it is the options window's business.
// Failures of the store show "Failed to refresh UI from CONFIG" or "Unable to apply settings".
#include <QString>
#include <cstdint>

#include "common/importer_config_keys.h"

namespace qor {

class QorConfiguration;
class QormsgBoxHandler;

class CommonTypeConfigCacheModel {
 public:
  static constexpr const char* kHelpTopic = "12132";
  struct Setpoint {
    const char* key;
    int64_t minimum, maximum;
  };
  static constexpr Setpoint kDatapoints{ImporterKeys::kCacheLimitByDatapointsSetpoint, 1, 1296000};
  static constexpr Setpoint kDays{ImporterKeys::kCacheLimitByDaysSetpoint, 1, 300};
  static constexpr Setpoint kBytes{ImporterKeys::kCacheLimitByBytesSetpoint, 1, 10368000};

  CommonTypeConfigCacheModel(QorConfiguration& config, QormsgBoxHandler& boxes) : config_(config), boxes_(boxes) {}

  // The controls.
  bool enabled = false;
  bool limitByDatapoints = false;
  QString datapointsSetpoint;
  bool limitByDays = false;
  QString daysSetpoint;
  bool limitByBytes = false;
  QString bytesSetpoint;

  bool Load();
  bool Apply();

  // The stored text of a setpoint field: its whole number clamped to the range; false when the
  // field is not numeric.
  static bool SetpointText(const QString& field, const Setpoint& setpoint, QString* stored);

 private:
  void ApplySetpoint(const Setpoint& setpoint, QString* field);

  QorConfiguration& config_;
  QormsgBoxHandler& boxes_;
};

}  // namespace qor
