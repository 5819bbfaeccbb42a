/*
 * Holds the navigation state behind the file browser dialog: the current volume, the current
 * folder, the file types and the typed file name. Init clears the state and Open picks a starting
 * folder; after that, the current volume and folder move together. ChangeDrive and ChangeFolder
 * first test that the target can be listed and leave the state unchanged when it cannot. Save and
 * Cancel fill in the answer the caller reads back.
 */
#include "common/collector_settings/common_collector_file_browser_model.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "foundation/msgbox/qor_msgbox_handler.h"

namespace qor {
namespace {

const QString kAllFiles = QStringLiteral("*.*");

// Whether the folder can be listed; the system's error number and text when not.
bool CanList(const QString& path, int* number, QString* description) {
  // Opening the folder is only a test and the handle is closed at once; errno is read right after
  // the failed call, before anything else can overwrite it.
  DIR* dir = ::opendir(QFile::encodeName(path).constData());
  if (dir) {
    ::closedir(dir);
    return true;
  }
  *number = errno;
  *description = QString::fromLocal8Bit(std::strerror(*number));
  return false;
}

QString RootOf(const QString& path) {
  const QStorageInfo storage(path);
  // Falls back to "/" when no volume is found for the path.
  return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
}

}  // namespace

CommonCollectorFileBrowserModel::CommonCollectorFileBrowserModel(QormsgBoxHandler& msgBox) : msgBox_(msgBox) {}

void CommonCollectorFileBrowserModel::Init() {
  types_.clear();
  fileType_ = 0;
  OldFolder.clear();
  OldFile.clear();
  txtFile.clear();
  newFolder_.clear();
  newFile_.clear();
  response_ = kNone;
}

void CommonCollectorFileBrowserModel::SetFileType(const QString& pattern) { types_ << pattern; }

QStringList CommonCollectorFileBrowserModel::fileTypes() const {
  return types_.isEmpty() ? QStringList{kAllFiles} : types_;
}

void CommonCollectorFileBrowserModel::setFileType(int index) {
  // An index outside the list is ignored and the previous choice is kept.
  if (index >= 0 && index < fileTypes().size()) fileType_ = index;
}

void CommonCollectorFileBrowserModel::Open() {
  response_ = kNone;
  // The typed name starts as the old file, so an unchanged Save answers it.
  txtFile = OldFile;
  // The nearest folder that exists: the old one, else the closest parent, else the root.
  QString start = OldFolder.trimmed().isEmpty() ? QDir::rootPath() : QDir::cleanPath(OldFolder.trimmed());
  // Climbs parent by parent; for example, "/data/a/b" when only /data exists gives /data/a and
  // then /data. If path() returns the same text, the code jumps to the root, so the loop always
  // ends.
  while (!QFileInfo(start).isDir() && start != QDir::rootPath()) {
    const QString parent = QFileInfo(start).path();
    start = parent == start ? QDir::rootPath() : parent;
  }
  folder_ = QDir::cleanPath(QFileInfo(start).absoluteFilePath());
  drive_ = RootOf(folder_);
}

QStringList CommonCollectorFileBrowserModel::drives() const {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
  }
  roots.sort();
  return roots;
}

bool CommonCollectorFileBrowserModel::ChangeDrive(const QString& drive) {
  const QStorageInfo volume(drive);
  int number = 0;
  QString description;
  // On any failure, drive_ and folder_ keep their previous values.
  if (!volume.isValid() || !volume.isReady() || !CanList(volume.rootPath(), &number, &description)) {
    msgBox_.QorMsgBox(QStringLiteral("Error: Device ") + drive + QStringLiteral(" is unavailable."), MsgBox::kOkOnly);
    return false;
  }
  drive_ = volume.rootPath();
  folder_ = drive_;
  return true;
}

QStringList CommonCollectorFileBrowserModel::folders() const {
  return QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList CommonCollectorFileBrowserModel::files() const {
  // value() guards against a fileType_ beyond the list by falling back to all files.
  QString type = fileTypes().value(fileType_, kAllFiles);
  // "*.*" means every file, also those without an extension.
  if (type == kAllFiles) type = QStringLiteral("*");
  return QDir(folder_).entryList({type}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool CommonCollectorFileBrowserModel::ChangeFolder(const QString& path) {
  const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  int number = 0;
  QString description;
  if (!CanList(target, &number, &description)) {
    msgBox_.QorMsgBox(QStringLiteral("Error %1\r\n").arg(number) + description, MsgBox::kOkOnly | MsgBox::kCritical);
    return false;
  }
  folder_ = target;
  drive_ = RootOf(folder_);
  return true;
}

bool CommonCollectorFileBrowserModel::OpenSubFolder(const QString& name) {
  if (name == QLatin1String("..")) return ChangeFolder(QFileInfo(folder_).path());
  return ChangeFolder(QDir(folder_).filePath(name));
}

void CommonCollectorFileBrowserModel::Save() {
  newFolder_ = folder_;
  // Only the file name is trimmed.
  newFile_ = txtFile.trimmed();
  response_ = kSave;
}

void CommonCollectorFileBrowserModel::Cancel() {
  // Cancel hands back the old values unchanged, untrimmed.
  newFolder_ = OldFolder;
  newFile_ = OldFile;
  response_ = kCancel;
}

}  // namespace qor
