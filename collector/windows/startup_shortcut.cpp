/*
 * Builds the XDG autostart entry and writes it. add() finds and makes the folder, then writes the
 * text from entryText() through a QSaveFile so the entry appears whole. entryText() quotes the
 * program path with execArgument(), then escapes every value with entryValue(): two levels that
 * the desktop entry format reads back in reverse order.
 */
#include "collector/windows/startup_shortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>


namespace qor {

QString StartupShortcut::autostartFolder() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // The XDG base directory rules ignore a relative XDG_CONFIG_HOME, so it falls back like an unset
  // one: with HOME=/home/u the folder is /home/u/.config/autostart.
  if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return QDir(config).filePath(QStringLiteral("autostart"));
}

QString StartupShortcut::execArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    // These four keep a special meaning inside the double quotes of an Exec line: /opt/a$b becomes
    // "/opt/a\$b".
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  // "%" starts a field code of the Exec line; a literal one is doubled.
  quoted.replace(u'%', QStringLiteral("%%"));
  return u'"' + quoted + u'"';
}

QString StartupShortcut::entryValue(const QString& value) {
  QString escaped;
  for (const QChar c : value) {
    switch (c.unicode()) {
      // Runs after execArgument, so its backslashes are doubled once more: \$ in the quoted
      // argument is stored as \\$ in the file.
      case '\\': escaped += QStringLiteral("\\\\"); break;
      case '\n': escaped += QStringLiteral("\\n"); break;
      case '\r': escaped += QStringLiteral("\\r"); break;
      case '\t': escaped += QStringLiteral("\\t"); break;
      default: escaped += c;
    }
  }
  return escaped;
}

QString StartupShortcut::entryText(const QString& programName, const QString& executable,
                                   const QString& programFolder) {
  QString exec = execArgument(executable);
  // cleanPath drops a trailing slash, so /opt/c/ and /opt/c count as one folder. Only a different
  // folder adds the prefix, giving for example Exec=env "M52904_HOME=/opt/c" "/opt/c/bin/run".
  if (QDir::cleanPath(QFileInfo(executable).absolutePath()) != QDir::cleanPath(programFolder)) {
    exec = QStringLiteral("env ") + execArgument(QStringLiteral("M52904_HOME=") + programFolder) + u' ' + exec;
  }
  QString text = QStringLiteral("[Desktop Entry]\n");
  text += QStringLiteral("Type=Application\n");
  text += QStringLiteral("Version=1.0\n");
  text += QStringLiteral("Name=") + entryValue(programName) + u'\n';
  text += QStringLiteral("Comment=ShellLink Sample\n");
  text += QStringLiteral("Exec=") + entryValue(exec) + u'\n';
  text += QStringLiteral("Path=") + entryValue(programFolder) + u'\n';
  text += QStringLiteral("Terminal=false\n");
  text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
  return text;
}

StartupShortcutResult StartupShortcut::add(const QString& programName, const QString& executable,
                                           const QString& programFolder) {
  StartupShortcutResult result;
  const QString folder = autostartFolder();
  // Set before any failure, so the caller can name the file in its message.
  result.path = QDir(folder).filePath(programName + QStringLiteral(".desktop"));
  if (!QDir().mkpath(folder)) {
    result.error = QStringLiteral("the folder ") + folder + QStringLiteral(" could not be created");
    return result;
  }
  QSaveFile file(result.path);
  if (!file.open(QIODevice::WriteOnly)) {
    result.error = file.errorString();
    return result;
  }
  file.write(entryText(programName, executable, programFolder).toUtf8());
  if (!file.commit()) {
    result.error = file.errorString();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qor
