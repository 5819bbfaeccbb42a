#pragma once
// Test helpers around a real logger in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor::test {

inline QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// The messages of a log file with the "hh:mm:ss : " stamp cut off, one per line.
inline QStringList logMessages(const QString& path) {
  QStringList messages;
  const QStringList lines = readText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (const QString& line : lines) messages << line.mid(11);
  return messages;
}

// A temporary program folder with an enabled, unbuffered logger writing into "<folder>/log".
struct LoggerFixture {
  QTemporaryDir folder;
  ManualClock clock{DateTime::of(2026, 12, 9, 14, 5, 7)};
  QorLoggerTXT logger{clock, folder.path(), QStringLiteral("m30871")};

  LoggerFixture() {
    logger.setLogPath(logFolder());
    logger.setEnabled(true);
    logger.setBufferLength(1);
  }
  QString logFolder() const { return folder.filePath(QStringLiteral("log")); }
  QStringList logFiles() const {
    return QDir(logFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }
  QStringList messages() const { return logMessages(logger.currentFilePath()); }
};

}  // namespace qor::test
