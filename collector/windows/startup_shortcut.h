#pragma once
// AddStartupShortcut on a Linux desktop: an XDG autostart entry, so the desktop session starts the
// collector without arguments when the user logs in. The entry is "<program name>.desktop" in
// the autostart folder, $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when XDG_CONFIG_HOME
// is not set or not an absolute path. It names the program file (Exec, quoted and escaped as the
// desktop entry format asks, so blanks, quotes, "$", "%" and backslashes in the path survive) and
// the program folder as the working folder (Path). The folder is created when missing; the file
// is written whole or not at all, replacing an older entry of the same program. When the program
// folder is not the program file's own folder (M52904_HOME names it), the entry passes it on, so
// the collector started at login reads the same configuration as the one that wrote the entry.
#include <QString>

namespace qor {

struct StartupShortcutResult {
  bool ok = false;
  QString path;   // the entry's file
  QString error;  // why it could not be written
};

class StartupShortcut {
 public:
  static constexpr const char* kAddedMessage = "Added program shortcut to startup folder.";

  static QString autostartFolder();
  // The entry's text for the program file and its program folder (also the working folder).
  static QString entryText(const QString& programName, const QString& executable, const QString& programFolder);
  static StartupShortcutResult add(const QString& programName, const QString& executable, const QString& programFolder);

  // One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped inside the quotes.
  static QString execArgument(const QString& argument);
  // A value of the desktop entry format: '\' and line breaks escaped.
  static QString entryValue(const QString& value);
};

}  // namespace qor
