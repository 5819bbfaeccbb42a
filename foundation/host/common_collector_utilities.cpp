/*
 * Helpers the collector uses around its files: activity and error logging, conversion between
 * DateTime, SystemTime parts and UTC stamps, and string work on '/'-separated paths and file
 * patterns. They also check that a folder exists and can take new files. Writability is tested by
 * really creating and removing a numbered temp file, so IsFilehWritable relies on FolderExists,
 * CanCreateFileIn and MakeTempFileName in that order. Problems are written to the activity line or
 * to the text log, and the calls then return an empty string, nullopt or false.
 */
#include "foundation/host/common_collector_utilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "foundation/log/qor_logger_txt.h"

namespace qor {
namespace {

// Temp names tried run from 1.tmp through 32767.tmp.
constexpr int kMaxTempNumber = 32767;

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

const QChar CommonCollectorUtilities::kSeparator = QLatin1Char('/');

CommonCollectorUtilities::CommonCollectorUtilities(QorLoggerTXT* logger, ActivityLine activity,
                                                   QString programFolder)
    : logger_(logger), activity_(std::move(activity)), programFolder_(std::move(programFolder)) {}

void CommonCollectorUtilities::writeActivity(const QString& line, int level) const {
  WriteActivityLine(activity_, logger_, line, level);
}

void CommonCollectorUtilities::logError(const QString& line, int level) const {
  // Without a logger, the line is dropped.
  if (logger_) logger_->WriteLog(line, level);
}

QString CommonCollectorUtilities::LocalTimeToUTC(const DateTime& local) const {
  const DateTime utc = local.localToUtc();
  // The stamp has room for four-digit years only.
  if (utc.year() < 1 || utc.year() > 9999 || local.year() < 1 || local.year() > 9999) {
    writeActivity(QStringLiteral("ERROR: LocalTimeToUTC() The date %1 is out of range")
                      .arg(local.toText(DateFormat::Log)),
                  0);
    return QString();
  }
  return utc.toText(DateFormat::UtcStamp);
}

SystemTime CommonCollectorUtilities::DateToSystemTime(const DateTime& value) {
  // Copies the parts without checking them; validity is checked only on the way back in
  // SystemTimeToDate.
  return {value.year(), value.month(), value.day(), value.hour(), value.minute(), value.second()};
}

std::optional<DateTime> CommonCollectorUtilities::SystemTimeToDate(const SystemTime& value) const {
  // Parts that make no valid date give nullopt, and the parts are logged as given.
  auto date = DateTime::fromParts(value.year, value.month, value.day, value.hour, value.minute, value.second);
  if (!date) {
    writeActivity(QStringLiteral("ERROR: SystemTimeToDate() Invalid date or time %1-%2-%3 %4:%5:%6")
                      .arg(value.year)
                      .arg(value.month)
                      .arg(value.day)
                      .arg(value.hour)
                      .arg(value.minute)
                      .arg(value.second),
                  0);
  }
  return date;
}

bool CommonCollectorUtilities::IsFilehWritable(const QString& path) const {
  // A path of only spaces counts as blank.
  if (path.trimmed().isEmpty()) {
    logError(QStringLiteral("ERROR: Path must not be blank"), 0);
    return false;
  }
  if (!FolderExists(path)) {
    logError(QStringLiteral("ERROR: Path ") + path + QStringLiteral(" does not exist"), 0);
    return false;
  }
  // The check creates a real file rather than reading permission bits.
  if (!CanCreateFileIn(path)) {
    logError(QStringLiteral("ERROR: Not able to write to path ") + path, 0);
    return false;
  }
  return true;
}

bool CommonCollectorUtilities::FolderExists(const QString& path) const {
  struct stat info{};
  const QByteArray native = QFile::encodeName(path);
  // stat follows symbolic links, so a link to a folder counts. An existing plain file returns
  // false with no log line.
  if (::stat(native.constData(), &info) == 0) return S_ISDIR(info.st_mode);
  const int error = errno;
  // A missing path is an ordinary "no"; anything else (no permission, a loop ...) is worth a line.
  if (error != ENOENT && error != ENOTDIR)
    logError(QStringLiteral("ERROR (%1): %2").arg(error).arg(errnoText(error)), 1);
  return false;
}

bool CommonCollectorUtilities::CanCreateFileIn(const QString& folder) const {
  const QString name = MakeTempFileName(folder);
  if (name.isEmpty()) return false;
  const QByteArray native = QFile::encodeName(name);
  // O_EXCL fails instead of opening a file that appeared after the name was picked.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    const int error = errno;
    // The expected refusals (no access, read-only file system, missing path) return false quietly;
    // any other error is logged.
    if (error != EACCES && error != EROFS && error != ENOENT && error != ENOTDIR)
      logError(QStringLiteral("ERROR (%1): %2").arg(error).arg(errnoText(error)), 1);
    return false;
  }
  ::close(fd);
  // A failed removal is logged, but the folder still counts as writable because the file was
  // created.
  if (::unlink(native.constData()) != 0) {
    const int error = errno;
    logError(QStringLiteral("ERROR (%1): %2").arg(error).arg(errnoText(error)), 1);
  }
  return true;
}

QString CommonCollectorUtilities::MakeTempFileName(const QString& folder) const {
  // An empty folder means the program folder.
  const QString base = WithTrailingBackslash(folder.isEmpty() ? programFolder_ : folder);
  for (int i = 1; i <= kMaxTempNumber; ++i) {
    const QString candidate = base + QString::number(i) + QStringLiteral(".tmp");
    // The isSymLink check catches a dangling link, which exists() reports as absent but O_EXCL
    // would refuse.
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
  }
  writeActivity(QStringLiteral("ERROR: MakeTempFileName() Overflow: no free name up to %1.tmp in %2")
                    .arg(kMaxTempNumber)
                    .arg(base),
                0);
  // The empty name makes CanCreateFileIn return false.
  return QString();
}

QString CommonCollectorUtilities::XmlEscape(const QString& text) {
  QString out = text;
  // "&" is replaced first, so the ampersands of the entities added after it are not escaped again.
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
  return out;
}

QString CommonCollectorUtilities::ParentFolderPath(const QString& path) {
  if (path.size() < 2) return QString();
  // "/a/b.txt" splits into "", "a" and "b.txt" and gives "/a/". With a trailing separator, "/a/b/"
  // gives "/a/b/" itself.
  const QStringList parts = path.split(kSeparator);
  QString parent;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) parent += parts[i] + kSeparator;
  return parent;
}

QString CommonCollectorUtilities::FileNameOf(const QString& path) {
  // With no separator, lastIndexOf gives -1, so the whole string is returned.
  return path.mid(path.lastIndexOf(kSeparator) + 1);
}

QString CommonCollectorUtilities::WithTrailingBackslash(const QString& path) {
  return path.endsWith(kSeparator) ? path : path + kSeparator;
}

QString CommonCollectorUtilities::TrimAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

bool CommonCollectorUtilities::IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString CommonCollectorUtilities::FindFirstFileMatching(const QString& pattern) {
  const QString wanted = IsFolder(pattern) ? WithTrailingBackslash(pattern) + QStringLiteral("*.*") : pattern;
  const QString namePart = FileNameOf(wanted);
  const qsizetype dot = namePart.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? namePart : namePart.left(dot);
  const QString extension = dot < 0 ? QString() : namePart.mid(dot + 1);
  // A bare "*" as name or extension would match anything; such a pattern finds nothing.
  if (stem == QStringLiteral("*") || extension == QStringLiteral("*")) return QString();
  // The folder part keeps its trailing separator; a pattern with no folder searches the current
  // directory.
  const QString folder = wanted.left(wanted.size() - namePart.size());
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Files and folders are listed, hidden ones too, sorted by name, so the first match in name
  // order is returned.
  const QStringList found = dir.entryList(QStringList{namePart},
                                          QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name);
  return found.isEmpty() ? QString() : TrimAtNul(found.first());
}

}  // namespace qor
