/*
 * Keeps one listing of a folder's ".xml" names, each with its stamp and its regular and readable
 * flags. refresh() compares the folder's modification time, inode and listing age with the
 * recorded ones. It calls list() only when something differs, and each new listing increases
 * version_.
 */
#include "importer/source/cache/data_folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <cstring>

namespace qor {
namespace {

constexpr int64_t kSecondNs = 1000000000;
// A listing taken sooner than this after the folder's last change is not trusted, so the next
// refresh lists again.
constexpr int64_t kRacyNs = 2 * kSecondNs;
constexpr int64_t kMaxAgeNs = 60 * kSecondNs;

int64_t nowNs() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return int64_t(t.tv_sec) * kSecondNs + t.tv_nsec;
}

int64_t modifiedNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * kSecondNs + st.st_mtim.tv_nsec; }

}  // namespace

uint64_t DataFolderIndex::refresh(const QString& folder) {
  struct stat st;
  const bool folderExists = ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
  // Every condition must hold to reuse the listing: one taken 59 s ago with the same time and
  // inode keeps its version, while at 60 s the folder is listed again.
  const bool same = listed_ && folder == folder_ && trusted_ && folderExists && modifiedNs(st) == folderModifiedNs_ &&
                    uint64_t(st.st_ino) == folderInode_ && nowNs() - listedAtNs_ < kMaxAgeNs;
  if (same) return version_;
  folder_ = folder;
  entries_.clear();
  ++version_;
  listed_ = true;
  listedAtNs_ = nowNs();
  folderModifiedNs_ = folderExists ? modifiedNs(st) : 0;
  folderInode_ = folderExists ? uint64_t(st.st_ino) : 0;
  listable_ = folderExists && list();
  // For example, a folder changed at 100.0 s and listed at 101.5 s gives 1.5 s, which is under 2
  // s, so the listing stays untrusted.
  trusted_ = listable_ && listedAtNs_ - folderModifiedNs_ >= kRacyNs;
  return version_;
}

bool DataFolderIndex::list() {
  ++listings_;
  const QByteArray path = QFile::encodeName(folder_);
  DIR* dir = ::opendir(path.constData());
  if (!dir) return false;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::size_t length = std::strlen(e->d_name);
    // Names shorter than four bytes are skipped; an entry whose fstatat fails is still inserted,
    // with the default stamp and both flags false.
    if (length < 4 || std::memcmp(e->d_name + length - 4, ".xml", 4) != 0) continue;
    Entry entry;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) == 0) {
      entry.regular = S_ISREG(st.st_mode);
      entry.readable = entry.regular && ::faccessat(fd, e->d_name, R_OK, 0) == 0;
      entry.stamp = FileStamp{int64_t(st.st_size), modifiedNs(st), uint64_t(st.st_ino)};
    }
    entries_.insert(QFile::decodeName(e->d_name), entry);
  }
  ::closedir(dir);
  return true;
}

const DataFolderIndex::Entry* DataFolderIndex::find(const QString& name) const {
  const auto it = entries_.constFind(name);
  return it == entries_.constEnd() ? nullptr : &it.value();
}

}  // namespace qor
