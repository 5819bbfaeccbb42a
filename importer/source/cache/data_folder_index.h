#pragma once
// DataFolderIndex: which data files (names ending in ".xml") a folder holds, from one listing,
// so that finding the files of a date range asks the file system nothing per date. The listing
// is taken again when the folder itself changed (modification time or inode), when it was taken
// within two seconds of the folder's last change (a change in the same clock tick would not
// show), and at least once a minute (a file rewritten in place leaves the folder's time alone).
// Each new listing gets a new version number. One owner thread.
#include <QHash>
#include <QString>
#include <cstdint>

#include "importer/source/cache/parsed_file_cache.h"

namespace qor {

class DataFolderIndex {
 public:
  struct Entry {
    FileStamp stamp;
    bool regular = false;   // a regular file (after following links)
    bool readable = false;  // one this process may open for reading
  };

  // Brings the listing of folder (a path ending in "/") up to date; returns its version.
  uint64_t refresh(const QString& folder);
  const QString& folder() const { return folder_; }
  // Whether the folder of the last refresh is a folder that could be listed.
  bool listable() const { return listable_; }
  uint64_t version() const { return version_; }
  // The entry of a name in the folder; nullptr when there is none.
  const Entry* find(const QString& name) const;

  int64_t listings() const { return listings_; }

 private:
  bool list();

  QString folder_;
  QHash<QString, Entry> entries_;
  bool listed_ = false;
  bool listable_ = false;
  int64_t folderModifiedNs_ = 0;
  uint64_t folderInode_ = 0;
  int64_t listedAtNs_ = 0;
  bool trusted_ = false;  // the folder had not changed for two seconds when it was listed
  uint64_t version_ = 0;
  int64_t listings_ = 0;
};

}  // namespace qor
