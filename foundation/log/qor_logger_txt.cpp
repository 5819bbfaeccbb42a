#include "foundation/log/qor_logger_txt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "foundation/core/atomic_file.h"

namespace qor {
namespace {

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// "mm_dd_yyyy__hh_nn_ss": the opening time that names a log file.
QString fileStamp(const DateTime& t) {
  return QStringLiteral("%1_%2_%3__%4_%5_%6")
      .arg(two(t.month()), two(t.day()), QStringLiteral("%1").arg(t.year(), 4, 10, QLatin1Char('0')),
           two(t.hour()), two(t.minute()), two(t.second()));
}

// "hh:nn:ss : " that leads a line, written digit by digit: it runs for every line of a run.
void appendLineStamp(QByteArray& out, const DateTime& t) {
  const auto put = [&out](int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
  };
  put(t.hour()), out += ':', put(t.minute()), out += ':', put(t.second());
  out += " : ";
}

}  // namespace

QorLoggerTXT::QorLoggerTXT(const Clock& clock, const QString& programFolder, const QString& programName)
    : clock_(clock),
      programFolder_(programFolder),
      programName_(programName),
      logPath_(QDir(programFolder).filePath(QStringLiteral("log"))) {}

QorLoggerTXT::~QorLoggerTXT() {
  flushBuffer();
  if (file_) file_->close();
}

void QorLoggerTXT::setLogPath(const QString& path) {
  logPath_ = path;
  if (!path.isEmpty()) QDir().mkpath(path);  // an existing folder or a failure is no concern here
}

QString QorLoggerTXT::handleFilePath() const {
  return QDir(programFolder_).filePath(programName_ + QStringLiteral(".log_handle"));
}

void QorLoggerTXT::WriteLog(const QString& message, int level) {
  level = std::clamp(level, 0, 9);
  if (level == 0 && levelZeroMirror_) levelZeroMirror_(message);
  if (!enabled_) return;
  // The file is opened even for a message that is filtered out, so a run always leaves a log.
  if (!isOpen_ && !openNewFile()) return;
  if (verbosity_ >= level) writeLine(message);
}

void QorLoggerTXT::AssertVerbosity() {
  const QString date = QLocale().toString(clock_.now().toQDateTime().date(), QLocale::ShortFormat);
  WriteLog(QStringLiteral("[Log Verbosity is set to %1, Log Date is %2]").arg(verbosity_).arg(date), 0);
}

void QorLoggerTXT::closeLog() {
  if (!enabled_ || !isOpen_) return;
  flushBuffer();
  file_->close();
  file_.reset();
  isOpen_ = false;
}

bool QorLoggerTXT::openNewFile() {
  const DateTime now = clock_.now();
  QDir().mkpath(logPath_);
  const QString path =
      QDir(logPath_).absoluteFilePath(prefix_ + fileStamp(now) + postfix_ + QStringLiteral(".log"));
  // Our own buffer of BufferLength bytes stands in for the file's; Qt's is switched off.
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
  file_ = std::move(file);
  pending_.clear();
  filePath_ = path;
  openedOn_ = now.date();
  isOpen_ = true;
  if (logHandleAssertion_) writeHandleFile();
  return true;
}

void QorLoggerTXT::writeHandleFile() {
  // Written by rename, so a tool reading it never sees a half-written path.
  writeFileAtomically(handleFilePath(), (filePath_ + QStringLiteral("\r\n")).toUtf8());
}

void QorLoggerTXT::writeLine(const QString& message) {
  if (clock_.now().date() != openedOn_) {
    // A new day gets a new file; its first line leads back to the one before.
    const QString previous = filePath_;
    flushBuffer();
    file_->close();
    file_.reset();
    isOpen_ = false;
    WriteLog(QStringLiteral("Previous log file for this session = ") + previous, 0);
    if (!isOpen_) return;
  }
  appendLine(message);
}

void QorLoggerTXT::appendLine(const QString& message) {
  appendLineStamp(pending_, clock_.now());
  pending_ += message.toUtf8();
  pending_ += "\r\n";
  if (pending_.size() >= bufferLength_) flushBuffer();
}

void QorLoggerTXT::flushBuffer() {
  if (file_ && !pending_.isEmpty()) file_->write(pending_);  // a failed write loses the lines
  pending_.resize(0);  // keeps the allocation for the next lines
}

void QorLoggerTXT::LSM_Init(int keepDays) {
  lsmKeepDays_ = std::clamp(keepDays, 7, 1000);
  // The folder keeps its case: on this file system another case names another folder.
  lsmFolder_ = logPath_;
  WriteLog(QStringLiteral("Logs in '%1' will be removed after they are older than %2 days.")
               .arg(lsmFolder_)
               .arg(lsmKeepDays_),
           0);
  lsmHasRun_ = false;
  lsmEnabled_ = true;
}

void QorLoggerTXT::LSM_Run() {
  if (!lsmEnabled_) return;
  const DateTime now = clock_.now();
  const DateTime hour = now.date().addHours(now.hour());
  if (lsmHasRun_ && hour <= lsmLastRunHour_) return;
  lsmLastRunHour_ = hour;
  lsmHasRun_ = true;

  const DateTime cutOff = now.addDays(-lsmKeepDays_);
  const QString openFile = currentFilePath();
  int removed = 0;
  int64_t freedBytes = 0;  // 64 bits: a large folder must not wrap the total
  const QFileInfoList entries = QDir(lsmFolder_).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    if (path == openFile) continue;  // never pull the current log from under the writer
    if (!(GetLastModifiedFileTime(path) < cutOff)) continue;
    const int64_t size = std::max<int64_t>(entry.size(), 0);
    if (KillFileAndDiscardError(path)) {
      ++removed;
      freedBytes += size;
    }
  }
  if (removed > 0 && isOpen_) {
    // Written whatever the verbosity, but it never opens a log by itself.
    writeLine(QStringLiteral("Removed %1 logs. Freed %2 kB of disk space.")
                  .arg(removed)
                  .arg(FormatKiloBytes(freedBytes)));
  }
}

QString QorLoggerTXT::FormatKiloBytes(int64_t bytes, const QLocale& locale) {
  if (bytes < 1) return QStringLiteral("0");
  QLocale withGroups = locale;
  withGroups.setNumberOptions(QLocale::DefaultNumberOptions);  // the C locale omits groups otherwise
  return withGroups.toString(static_cast<double>(bytes) / 1024.0, 'f', 2);
}

DateTime QorLoggerTXT::GetLastModifiedFileTime(const QString& path) const {
  // A file we cannot read counts as written just now, so housekeeping leaves it alone. Only
  // regular files are opened: opening a pipe would block.
  if (!QFileInfo(path).isFile()) return clock_.now();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return clock_.now();
  const QDateTime modified = QFileInfo(path).lastModified();
  if (!modified.isValid()) return clock_.now();
  return DateTime::fromQDateTime(modified.toLocalTime());
}

int32_t QorLoggerTXT::GetFileSizeInBytes(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(file.size()) & 0xFFFFFFFFu));
}

bool QorLoggerTXT::KillFileAndDiscardError(const QString& path) { return QFile::remove(path); }

}  // namespace qor
