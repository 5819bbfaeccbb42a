/*
 * Turns configuration text into the designated interface id, using Int32OfText and falling back to
 * 0 when the text gives no 32-bit number.
 */
#include "common/interface_id.h"

#include "common/importer_config_keys.h"
#include "common/value_conversions.h"
#include "foundation/config/qor_configuration.h"

namespace qor {

int32_t InterfaceIdOfText(const QString& text) { return Int32OfText(text).value_or(0); }

int32_t DesignatedInterfaceId(const QorConfiguration& config) {
  return InterfaceIdOfText(config.item(QString::fromLatin1(ImporterKeys::kG2ServerInterfaceId)));
}

}  // namespace qor
