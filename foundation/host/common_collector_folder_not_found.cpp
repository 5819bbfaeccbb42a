/*
 * Holds the state behind the dialog that offers to create a missing folder. SetFolder resets it
 * for a new folder. Yes tries to create the path and records whether that worked, No records a
 * refusal, and both mark the dialog closed. Creation walks the path one level at a time, skipping
 * levels that exist, and reports failures through the message box handler and the shared
 * utilities' activity log.
 */
#include "foundation/host/common_collector_folder_not_found.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QStringList>

#include "foundation/host/common_collector_utilities.h"
#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {

CommonCollectorFolderNotFound::CommonCollectorFolderNotFound(const CommonCollectorUtilities& utilities,
                                                             QormsgBoxHandler& msgBox)
    : utilities_(utilities), msgBox_(msgBox) {}

void CommonCollectorFolderNotFound::SetFolder(const QString& folder) {
  // The reset lets one object ask about several folders in turn.
  folder_ = folder;
  response_ = kNone;
  closed_ = false;
}

QString CommonCollectorFolderNotFound::text() const {
  return QStringLiteral("The folder '") + folder_ +
         QStringLiteral("' does not exist. Would you like this folder created for you?");
}

bool CommonCollectorFolderNotFound::Yes() {
  const bool created = CreateFolder();
  response_ = created ? kCreated : kNotCreated;
  // The dialog closes whether or not creation worked; response tells the two apart.
  closed_ = true;
  return created;
}

void CommonCollectorFolderNotFound::No() {
  response_ = kDeclined;
  closed_ = true;
}

bool CommonCollectorFolderNotFound::CreateFolder() {
  // Rejects an empty path and any one-character path such as "/" or "a".
  if (folder_.size() <= 1) {
    msgBox_.QorMsgBox(QStringLiteral("The length of folder '") + folder_ + QStringLiteral("' is too short"),
                      MsgBox::kOkOnly | MsgBox::kExclamation);
    return false;
  }
  const QChar sep = CommonCollectorUtilities::kSeparator;
  // An absolute path keeps its leading separator, which the split drops; a relative path builds
  // from the current folder.
  QString built = folder_.startsWith(sep) ? QString(sep) : QString();
  // SkipEmptyParts folds doubled and trailing separators: "/a//b/" gives a and b, built as "/a/"
  // and then "/a/b/".
  const QStringList parts = folder_.split(sep, Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    built += part + sep;
    // Only missing levels are made: an existing level we may not write to (such as "/") is
    // simply passed through.
    if (utilities_.FolderExists(built)) continue;
    // The process umask reduces the 0777 mode.
    if (::mkdir(QFile::encodeName(built).constData(), 0777) == 0) continue;
    const int error = errno;
    // EEXIST with a directory in place means another process made that level between the check and
    // mkdir.
    if (error == EEXIST && CommonCollectorUtilities::IsFolder(built)) continue;  // made meanwhile
    utilities_.writeActivity(QStringLiteral("ERROR: CreateFolder() - %1: %2")
                                 .arg(QString::fromLocal8Bit(std::strerror(error)), built),
                             0);
    msgBox_.QorMsgBox(QStringLiteral("The Collector was not able to create the folder '") + folder_ +
                          QStringLiteral("'"),
                      MsgBox::kOkOnly | MsgBox::kExclamation);
    // Stops at the first level that fails; any levels made before it remain.
    return false;
  }
  return true;
}

}  // namespace qor
