#pragma once
// A line typed on the terminal without echo (a configuration password), the prompt on standard
// error; nullopt when standard input is not a terminal or nothing could be read.
#include <QString>
#include <optional>

namespace qor::cli {

std::optional<QString> AskSecret(const QString& prompt);

}  // namespace qor::cli
