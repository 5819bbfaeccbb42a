#pragma once
// How configuration flags are compared. Each key's reader uses the comparison its key was
// declared with: "YES"/"NO" keys mostly exactly ("yes" is not YES), encryption in any case;
// "TRUE"/"FALSE" keys either exactly or through the usual text-to-Boolean conversion, which also
// takes "True"/"true" and numbers (non-zero is true).
#include <QString>
#include <optional>

namespace qor {

inline bool IsExactlyYes(const QString& value) { return value == QLatin1String("YES"); }
inline bool IsYesInAnyCase(const QString& value) { return value.toUpper() == QLatin1String("YES"); }
inline bool IsExactlyTrue(const QString& value) { return value == QLatin1String("TRUE"); }

// "True"/"False" in any case (blanks around allowed) or a number; nullopt for anything else.
std::optional<bool> TextToBoolean(const QString& value);
// The usual conversion to a Boolean where only True matters: "true" in any case (blanks around
// allowed) or a non-zero number; anything else is False.
bool ConvertsToTrue(const QString& text);

}  // namespace qor
