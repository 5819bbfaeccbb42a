#pragma once
// DefinitionIdentity: which definition a package holds: its collector id, locale id and version,
// each the first value of the package's text member of that name ("collector", "locale",
// "version"). They key the definition's rows and name its files and working folders.
//
// The first value of a text is read the way a sequential file read takes it: leading blanks and
// empty lines skipped; a value in double quotes runs to its closing quote; any other value runs
// to the first comma or line end, trailing blanks dropped. A text holding no value at all has
// none (nullopt), as has a file that cannot be read.
//
// FolderNameProblem(): the three values become folder names below the upload's temporary folder,
// so a value that is empty, "." or "..", or that holds "/", "\", ".." or a control character is
// refused (the answer says why; empty when the value is a plain name).
#include <QString>
#include <optional>

namespace qor {

struct DefinitionIdentity {
  QString id;
  QString locale;
  QString version;

  // ID + "-" + LOC + "-" + VER: the directory name of the definition's files.
  QString directoryName() const { return id + QLatin1Char('-') + locale + QLatin1Char('-') + version; }
};

std::optional<QString> FirstValueOfText(const QString& text);
std::optional<QString> FirstValueOfTextFile(const QString& path);

QString FolderNameProblem(const QString& value);

}  // namespace qor
