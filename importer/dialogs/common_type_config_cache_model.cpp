/*
 * Moves the cache settings between the configuration store and the dialog's fields. Load reads the
 * four flags, each true only for exactly "TRUE", and the three setpoint texts as stored. Apply
 * first checks that all seven keys exist, then writes the flags. It passes each setpoint through
 * ApplySetpoint, which uses SetpointText to round and clamp the number, or warns and reloads the
 * field for non-numeric text. A store exception in either method ends in a message box and a false
 * return.
 */
#include "importer/dialogs/common_type_config_cache_model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "foundation/config/qor_configuration.h"
#include "foundation/msgbox/qor_msgbox_handler.h"
#include "common/numeric_text.h"

namespace qor {
namespace {

constexpr const char* kEnabled = ImporterKeys::kCacheEnabled;
constexpr const char* kLimitByDatapoints = ImporterKeys::kCacheLimitByDatapoints;
constexpr const char* kLimitByDays = ImporterKeys::kCacheLimitByDays;
constexpr const char* kLimitByBytes = ImporterKeys::kCacheLimitByBytes;

QString key(const char* k) { return QString::fromLatin1(k); }
// Writes the same uppercase spelling that Load compares against, so a stored flag reads back
// unchanged.
QString flag(bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

}  // namespace

bool CommonTypeConfigCacheModel::Load() {
  try {
    // The driver fills the cache only for exactly "TRUE"; the dialog shows what the driver does.
    enabled = config_.item(key(kEnabled)) == QLatin1String("TRUE");
    limitByDatapoints = config_.item(key(kLimitByDatapoints)) == QLatin1String("TRUE");
    limitByDays = config_.item(key(kLimitByDays)) == QLatin1String("TRUE");
    limitByBytes = config_.item(key(kLimitByBytes)) == QLatin1String("TRUE");
    datapointsSetpoint = config_.item(key(kDatapoints.key));
    daysSetpoint = config_.item(key(kDays.key));
    bytesSetpoint = config_.item(key(kBytes.key));
    return true;
  } catch (const std::exception&) {
    boxes_.QorMsgBox(QStringLiteral("Failed to refresh UI from CONFIG"), MsgBox::kExclamation);
    return false;
  }
}

bool CommonTypeConfigCacheModel::SetpointText(const QString& field, const Setpoint& setpoint, QString* stored) {
  double number = 0;
  if (!parseNumericText(field, &number)) return false;
  // std::round takes halves away from zero. With kDays (1..300), "2.5" becomes 3, "0" clamps to 1
  // and "450" clamps to 300, stored as "3", "1" and "300".
  const double whole = std::round(number);
  const double clamped = std::clamp(whole, static_cast<double>(setpoint.minimum), static_cast<double>(setpoint.maximum));
  *stored = QString::number(static_cast<int64_t>(clamped));
  return true;
}

void CommonTypeConfigCacheModel::ApplySetpoint(const Setpoint& setpoint, QString* field) {
  QString stored;
  // On success the field is rewritten with the stored text, so the dialog shows the number that
  // was kept rather than what was typed.
  if (SetpointText(*field, setpoint, &stored)) {
    config_.setItem(key(setpoint.key), stored);
    *field = stored;
    return;
  }
  // An invalid setpoint shows a warning and leaves its key unchanged without throwing, so Apply
  // still returns true.
  boxes_.QorMsgBox(QStringLiteral("Invalid value provided for '%1'. Will use previous value.").arg(key(setpoint.key)),
                   MsgBox::kExclamation, QStringLiteral("Validation failed"));
  *field = config_.item(key(setpoint.key));
}

bool CommonTypeConfigCacheModel::Apply() {
  try {
    // All or nothing: a store lacking one of the keys is left as it was.
    for (const char* k : {kEnabled, kLimitByDatapoints, kLimitByDays, kLimitByBytes, kDatapoints.key, kBytes.key,
                          kDays.key}) {
      // The exception carries the missing key's name, but the catch below shows only the generic
      // message.
      if (!config_.ItemExists(key(k))) throw std::runtime_error(k);
    }
    config_.setItem(key(kEnabled), flag(enabled));
    config_.setItem(key(kLimitByDatapoints), flag(limitByDatapoints));
    config_.setItem(key(kLimitByDays), flag(limitByDays));
    config_.setItem(key(kLimitByBytes), flag(limitByBytes));
    ApplySetpoint(kDatapoints, &datapointsSetpoint);
    ApplySetpoint(kBytes, &bytesSetpoint);
    ApplySetpoint(kDays, &daysSetpoint);
    return true;
  } catch (const std::exception&) {
    boxes_.QorMsgBox(QStringLiteral("Unable to apply settings"), MsgBox::kExclamation);
    return false;
  }
}

}  // namespace qor
