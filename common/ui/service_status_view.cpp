/*
 * Paints a status caption in a colour stored as 0x00BBGGRR (0x000000FF gives #ff0000, 0x00FF0000
 * gives #0000ff) and keeps the raw value as the label's statusColour property.
 */
#include "common/ui/service_status_view.h"

#include <QColor>
#include <QLabel>

namespace qor {

void ShowServiceStatus(QLabel* label, const QString& caption, std::optional<uint32_t> colour) {
  label->setText(caption);
  if (!colour) return;
  const QColor color(static_cast<int>(*colour & 0xFF), static_cast<int>((*colour >> 8) & 0xFF),
                     static_cast<int>((*colour >> 16) & 0xFF));
  label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
  label->setProperty("statusColour", static_cast<uint>(*colour));
}

}  // namespace qor
