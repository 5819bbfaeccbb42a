/*
 * Helpers for the service log view, used in this order: readLogHandle finds the current log
 * through a handle file, readFileTail reads the last bytes of that log, decodeTail turns them into
 * text without a cut leading character, and newestLinesFirst reverses the CR LF lines.
 */
#include "foundation/service/log_tail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace qor {

namespace {
constexpr qint64 kHandleReadLimit = 64 * 1024;  // a path, not a document
}

QString readLogHandle(const QString& handlePath) {
  QFile file(handlePath);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = file.read(kHandleReadLimit);
  // Only the handle file's first line counts; without a newline, the whole read is taken as the
  // path.
  qsizetype end = bytes.indexOf('\n');
  if (end < 0) end = bytes.size();
  const QString path = QString::fromUtf8(bytes.left(end)).trimmed();
  if (path.isEmpty()) return QString();
  // QDir::filePath returns an absolute path as it is, so only a relative path is joined to the
  // handle file's folder.
  return QDir(QFileInfo(handlePath).absolutePath()).filePath(path);
}

bool readFileTail(const QString& path, int64_t bytes, QByteArray* tail) {
  tail->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (bytes <= 0) return true;
  const qint64 size = file.size();
  // Example: a size of 10000 with bytes 4096 gives start 5904; a size of 1000 gives start 0, which
  // is the whole file.
  const qint64 start = std::max<qint64>(0, size - bytes);
  if (!file.seek(start)) return false;
  *tail = file.read(size - start);
  return file.error() == QFileDevice::NoError;
}

QString decodeTail(const QByteArray& bytes) {
  qsizetype start = 0;
  // UTF-8 continuation bytes (10xxxxxx) never begin a character: a cut one is dropped.
  while (start < bytes.size() && start < 3 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) ++start;
  return QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
}

QString newestLinesFirst(const QString& text) {
  if (text.isEmpty()) return QString();
  QStringList parts = text.split(QStringLiteral("\r\n"));
  std::reverse(parts.begin(), parts.end());
  QString result;
  result.reserve(text.size() + 2);
  for (const QString& part : parts) {
    result += part;
    result += QStringLiteral("\r\n");
  }
  return result;
}

}  // namespace qor
