/*
 * Implements the old-file sweep and the freed-space text logged after it.
 */
#include "collector/writer/data_file_housekeeping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace qor {

FolderCleanResult removeFilesOlderThan(const QString& folder, const DateTime& localCutOff) {
  FolderCleanResult result;
  if (folder.trimmed().isEmpty()) return result;
  const QDir dir(folder);
  if (!dir.exists()) return result;
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& file : files) {
    const QDateTime written = file.lastModified();
    if (!written.isValid()) continue;
    // Compared in local time; a file stamped exactly at the cut-off is kept.
    if (DateTime::fromQDateTime(written.toLocalTime()) >= localCutOff) continue;
    // The size is read before removal, and a file that cannot be removed is not counted.
    const qint64 size = file.size();
    if (QFile::remove(file.absoluteFilePath())) {
      ++result.removed;
      result.bytes += size;
    }
  }
  return result;
}

QString kilobytesText(qint64 bytes) {
  if (bytes < 1) return QStringLiteral("0");
  // Fixed US English grouping whatever the system locale: 1264128 bytes give 1,234.50.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(double(bytes) / 1024.0, 'f', 2);
}

}  // namespace qor
