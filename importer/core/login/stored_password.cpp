/*
 * Reverses the host's password scrambling. The two leading and three trailing characters are
 * dropped, and the body is read from its end, each character moved up by 27 plus its 1-based
 * position counted from the end.
 */
#include "importer/core/login/stored_password.h"

namespace qor {
namespace {

constexpr int kLeading = 2;
constexpr int kTrailing = 3;
constexpr int kShift = 27;
constexpr int kHighestCode = 255;

}  // namespace

std::optional<QString> UnscrambleStoredPassword(const QString& stored) {
  if (stored.size() < kLeading + kTrailing) return std::nullopt;
  const QString body = stored.mid(kLeading, stored.size() - kLeading - kTrailing);
  QString clear;
  clear.reserve(body.size());
  int k = 0;
  for (qsizetype i = body.size() - 1; i >= 0; --i) {
    ++k;
    const int code = body.at(i).unicode();
    if (code > kHighestCode) return std::nullopt;
    // Example: a body ending in code 65 gives 65 + 27 + 1 = 93 as the first clear character.
    const int moved = code + kShift + k;
    if (moved > kHighestCode) return std::nullopt;
    clear.append(QChar(moved));
  }
  return clear;
}

}  // namespace qor
