#pragma once
// INI profile file: reads and writes one value of one section, the way the collector keeps its
// last run date ("m52904.ini", [SETTINGS] LASTRUNDATE=...).
//
// File layout: "[section]" lines, "key=value" lines below them, blank lines and comment lines
// (";" or "#" first). Section and key names compare without regard to case and to blanks
// around them; the first matching section and, in it, the first matching key count. A value is
// read trimmed, and one pair of matching double or single quotes around it is removed.
//
// Writing replaces the value of the key where it stands, or adds the key at the end of its
// section, or adds the section at the end of the file; every other line (comments, other
// sections, their order, the line ends in use) stays as it was. The file is written to a
// temporary file in its folder and renamed over the old one, so a reader or a crash sees the
// old file or the new one, never a torn one. Names or values that would change the file's
// structure (a line break, "=" or a leading "[" in a key, "]" in a section) are refused.
// Files are UTF-8 (a byte-order mark is kept). Nothing here raises.
#include <QString>
#include <optional>

namespace qor {

class IniProfile {
 public:
  explicit IniProfile(QString path) : path_(std::move(path)) {}

  const QString& path() const { return path_; }

  // The value of key in section; nullopt when the file, the section or the key is absent, and
  // also when the file cannot be read (then *error says why and is otherwise left empty).
  std::optional<QString> readString(const QString& section, const QString& key, QString* error = nullptr) const;
  // Stores value under key in section, creating the file, the section or the key as needed.
  // False (the file untouched, *error saying why) when the names or the value are refused or
  // the file cannot be read or replaced.
  bool writeString(const QString& section, const QString& key, const QString& value, QString* error = nullptr);

 private:
  QString path_;
};

}  // namespace qor
