/*
 * Read pulls four OPTIONS values, treating a key that cannot be read as empty text. The numeric
 * ones go through ClampedWholeNumber, so each field gets a whole number within its limits or keeps
 * its default.
 */
#include "importer/dialogs/service_window_settings.h"

#include <limits>

#include "common/collector_settings/settings_numbers.h"
#include "common/importer_config_keys.h"
#include "foundation/config/qor_configuration.h"
#include "foundation/core/qor_error.h"

namespace qor {
namespace {

int32_t WholeOr(const QString& stored, int32_t fallback) {
  // The limits are the whole int32 range, so only text that isn't a number reaches the fallback.
  return ClampedWholeNumber(stored, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
      .value_or(fallback);
}

QString ItemOrEmpty(const QorConfiguration& config, const char* key) {
  try {
    return config.item(QString::fromLatin1(key));
  } catch (const QorError&) {
    return QString();
  }
}

}  // namespace

int32_t ServiceWindowSettings::StatusRefreshSecondsOf(const QString& stored) {
  // For example, "150" gives 99, "0" gives 1 and non-numeric text gives 99.
  return ClampedWholeNumber(stored, 1, 99).value_or(99);
}

ServiceWindowSettings ServiceWindowSettings::Read(const QorConfiguration& config) {
  using namespace ImporterKeys;
  ServiceWindowSettings settings;
  settings.serviceName = ItemOrEmpty(config, kInstanceServiceName);
  settings.statusRefreshSeconds = StatusRefreshSecondsOf(ItemOrEmpty(config, kRefreshStatusSeconds));
  settings.logRefreshSeconds = WholeOr(ItemOrEmpty(config, kRefreshLogSeconds), 2);
  settings.logRefreshBytes = WholeOr(ItemOrEmpty(config, kRefreshLogSize), 4096);
  return settings;
}

QString ServiceWindows::ActivityCaption(const QString& serviceName) {
  return QStringLiteral("NT Service Activity View for '") + serviceName + QStringLiteral("'");
}

}  // namespace qor
