#pragma once
// SingleInstanceLock: the tray application's single-instance rule. The key is the tray window's
// caption (OPTIONS\INSTANCE_TRAYAPP_NAME + " - Interactive Mode"): a second tray instance with the
// same caption cannot start, while instances with other names can. The lock is a QLockFile in the
// user's runtime folder (XDG_RUNTIME_DIR; Qt's fallback folder when it is not set) whose name is
// made from the caption (lockFileName). It is held from tryLock() until the object goes away; a
// lock left behind by a process that died is taken over, one held by a live process never is,
// however long it has been held.
#include <QLockFile>
#include <QString>
#include <memory>

namespace qor {

class SingleInstanceLock {
 public:
  enum class Outcome {
    Acquired,       // this process holds the lock
    HeldByAnother,  // a running process holds it: "The Collector is already running."
    Unavailable,    // the lock file could not be made (errorText() says why); nothing is known
  };

  // runtimeFolder: where the lock lies; empty: the user's runtime folder.
  explicit SingleInstanceLock(const QString& caption, const QString& runtimeFolder = QString());
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  Outcome tryLock();
  const QString& path() const { return path_; }
  const QString& errorText() const { return errorText_; }

  // "m52904-" + the caption, each character outside A-Z a-z 0-9 . - written as "_" and its
  // four-digit hexadecimal code, + ".lock"; a name that would grow past what a file system allows
  // keeps its start and ends in a hash of the whole caption, so two long captions stay apart.
  static QString lockFileName(const QString& caption);
  // The user's runtime folder (created when missing).
  static QString runtimeFolder();

 private:
  QString path_;
  QString errorText_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace qor
