#pragma once
// How the service windows show a service's status: a label's caption in the watcher's colour
// (a colour value 0x00BBGGRR, none: the style's colour).
#include <QString>
#include <cstdint>
#include <optional>

class QLabel;

namespace qor {

void ShowServiceStatus(QLabel* label, const QString& caption, std::optional<uint32_t> colour);

}  // namespace qor
