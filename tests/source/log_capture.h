#pragma once
// LogCapture: a real text log in a temporary folder, read back line by line (without the time
// stamp) so tests can check what the source side wrote at which verbosity.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/log/qor_logger_txt.h"

namespace qor::test {

class LogCapture {
 public:
  explicit LogCapture(int verbosity = 9) : logger_(clock_, dir_.path(), QStringLiteral("m30871")) {
    logger_.setLogPath(dir_.filePath(QStringLiteral("log")));
    logger_.setBufferLength(1);
    logger_.setVerbosity(static_cast<int16_t>(verbosity));
    logger_.setEnabled(true);
  }
  QorLoggerTXT* logger() { return &logger_; }

  // Every message written so far, in order.
  QStringList lines() {
    const QString path = logger_.currentFilePath();
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      const qsizetype cut = raw.indexOf(QStringLiteral(" : "));
      out.append(cut >= 0 ? raw.mid(cut + 3) : raw);
    }
    return out;
  }
  bool contains(const QString& line) { return lines().contains(line); }
  qsizetype count(const QString& line) { return lines().count(line); }

 private:
  QTemporaryDir dir_;
  ManualClock clock_{DateTime::of(2026, 1, 5, 8, 0, 0)};
  QorLoggerTXT logger_;
};

}  // namespace qor::test
