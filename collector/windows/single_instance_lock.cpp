/*
 * Builds a lock file path from a window caption and takes a QLockFile on it without waiting, so a
 * second process with the same caption finds the lock held. Captions become portable file names by
 * escaping characters and, if the name is too long, shortening it with a hash suffix. tryLock
 * sorts the result into acquired, held by another process, or unavailable, and keeps a reason for
 * the last two.
 */
#include "collector/windows/single_instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace qor {
namespace {

constexpr int kMaxNameLength = 200;  // file systems allow 255 bytes; room for QLockFile's own suffixes

bool Plain(QChar c) {
  // Only ASCII letters, digits, dot and dash pass through unescaped.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

}  // namespace

QString SingleInstanceLock::lockFileName(const QString& caption) {
  QString name = QStringLiteral("m52904-");
  for (const QChar c : caption) {
    if (Plain(c)) {
      name += c;
    } else {
      // Any other character becomes an underscore followed by four hex digits of its code, so a
      // space becomes "_0020"; this keeps different captions from mapping to the same name.
      name += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
  }
  // A name too long is cut and given a 16-digit hash of the whole caption, so captions with the
  // same long prefix still get different files; the result is exactly 200 characters before
  // ".lock".
  if (name.size() > kMaxNameLength) {
    const QByteArray hash = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    name = name.left(kMaxNameLength - hash.size() - 1) + u'-' + QString::fromLatin1(hash);
  }
  return name + QStringLiteral(".lock");
}

QString SingleInstanceLock::runtimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // With no runtime location, the temporary folder is used instead.
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  return folder;
}

SingleInstanceLock::SingleInstanceLock(const QString& caption, const QString& runtimeFolder)
    : path_(QDir(runtimeFolder.isEmpty() ? SingleInstanceLock::runtimeFolder() : runtimeFolder)
                .filePath(lockFileName(caption))) {}

SingleInstanceLock::~SingleInstanceLock() = default;

SingleInstanceLock::Outcome SingleInstanceLock::tryLock() {
  // Calling again while the lock is held answers Acquired without reopening the file.
  if (lock_ && lock_->isLocked()) return Outcome::Acquired;
  lock_ = std::make_unique<QLockFile>(path_);
  // A tray instance runs for weeks: only a lock whose process is gone is stale, never an old one.
  lock_->setStaleLockTime(0);
  // A timeout of 0 tries once and returns at once.
  if (lock_->tryLock(0)) {
    errorText_.clear();
    return Outcome::Acquired;
  }
  switch (lock_->error()) {
    // Only LockFailedError means another process holds the lock; every other error makes the lock
    // unavailable.
    case QLockFile::LockFailedError: errorText_ = QStringLiteral("held by another process"); return Outcome::HeldByAnother;
    case QLockFile::PermissionError: errorText_ = QStringLiteral("no permission to create ") + path_; break;
    default: errorText_ = QStringLiteral("the lock file ") + path_ + QStringLiteral(" could not be created"); break;
  }
  return Outcome::Unavailable;
}

}  // namespace qor
