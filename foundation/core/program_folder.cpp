/*
 * Finds the program folder from an environment variable or, failing that, from the running
 * executable's path read through the Linux /proc/self/exe link.
 */
#include "foundation/core/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace qor {

QString executableFolder() {
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  return QFileInfo(exe.symLinkTarget()).absolutePath();
}

QString executableBaseName() {
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  return QFileInfo(exe.symLinkTarget()).completeBaseName();
}

QString programFolder(const char* homeVariable) {
  const QByteArray home = qgetenv(homeVariable);
  // A relative value is resolved against the current working directory.
  if (!home.isEmpty()) return QDir::cleanPath(QDir(QString::fromLocal8Bit(home)).absolutePath());
  return executableFolder();
}

}  // namespace qor
