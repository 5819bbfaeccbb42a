#pragma once
// QorLoggerTXT: the program's text log. One line per message ("hh:mm:ss : message"), filtered by
// Verbosity (levels 0..9), a new file per program run and per calendar day named
// "mm_dd_yyyy__hh_nn_ss" + Postfix + ".log" in LogPath, optionally announced in the handle file
// "<program>.log_handle" beside the program, and log-space housekeeping (LSM_Init/LSM_Run).
// It never raises: a file that cannot be opened or written loses the message.
#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/core/clock.h"
#include "foundation/core/date_time.h"

namespace qor {

class QorLoggerTXT {
 public:
  // programFolder: where the handle file goes and what the default LogPath ("<folder>/log") is
  // built from; programName: the executable's name without extension, for the handle file.
  QorLoggerTXT(const Clock& clock, const QString& programFolder, const QString& programName);
  ~QorLoggerTXT();
  QorLoggerTXT(const QorLoggerTXT&) = delete;
  QorLoggerTXT& operator=(const QorLoggerTXT&) = delete;

  QString logPath() const { return logPath_; }
  void setLogPath(const QString& path);  // creates the folder; errors are ignored
  QString prefix() const { return prefix_; }
  void setPrefix(const QString& value) { prefix_ = value; }
  QString postfix() const { return postfix_; }
  void setPostfix(const QString& value) { postfix_ = value; }
  int16_t verbosity() const { return verbosity_; }
  void setVerbosity(int16_t value) { verbosity_ = value; }
  int16_t bufferLength() const { return bufferLength_; }
  void setBufferLength(int16_t value) { bufferLength_ = value; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool value) { enabled_ = value; }
  void setLogHandleAssertion(bool value) { logHandleAssertion_ = value; }
  // Level-0 lines also go to mirror (the service mode's standard error, which systemd keeps in the
  // journal), whether or not the file log is enabled or can be written. Empty: no mirror.
  void setLevelZeroMirror(std::function<void(const QString& message)> mirror) { levelZeroMirror_ = std::move(mirror); }

  void WriteLog(const QString& message, int level);
  void AssertVerbosity();
  void closeLog();
  void LSM_Init(int keepDays);
  void LSM_Run();

  DateTime GetLastModifiedFileTime(const QString& path) const;
  int32_t GetFileSizeInBytes(const QString& path) const;
  static bool KillFileAndDiscardError(const QString& path);

  // The full path of the open log file; empty while none is open.
  QString currentFilePath() const { return isOpen_ ? filePath_ : QString(); }
  QString handleFilePath() const;

  // The freed-space figure of the housekeeping summary: bytes / 1024 with thousands separators
  // and two decimals ("1,234.50" in an English locale); "0" for a total below one byte.
  static QString FormatKiloBytes(int64_t bytes, const QLocale& locale = QLocale());

 private:
  bool openNewFile();
  void writeLine(const QString& message);
  void appendLine(const QString& message);
  void flushBuffer();
  void writeHandleFile();

  const Clock& clock_;
  QString programFolder_;
  QString programName_;
  QString logPath_;
  QString prefix_;
  QString postfix_;
  int16_t verbosity_ = 0;
  int16_t bufferLength_ = 1024;
  bool enabled_ = false;
  bool logHandleAssertion_ = false;
  std::function<void(const QString&)> levelZeroMirror_;

  std::unique_ptr<QFile> file_;
  QByteArray pending_;  // bytes not yet handed to the file (up to BufferLength)
  QString filePath_;
  DateTime openedOn_;
  bool isOpen_ = false;

  QString lsmFolder_;
  int lsmKeepDays_ = 30;
  bool lsmEnabled_ = false;
  DateTime lsmLastRunHour_;
  bool lsmHasRun_ = false;
};

}  // namespace qor
