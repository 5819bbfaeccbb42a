#pragma once
// The host's stored password form: the user table keeps each password scrambled, and the
// importer only reads it. The stored text is two characters, the body, three characters; the
// clear password is the body read backwards, the k-th character taken (k = 1 for the body's last)
// moved up by 27 + k in the single-byte code page. nullopt for a stored text shorter than five
// characters, and for a character outside that code page or moved above 255.
#include <QString>
#include <optional>

namespace qor {

std::optional<QString> UnscrambleStoredPassword(const QString& stored);

}  // namespace qor
