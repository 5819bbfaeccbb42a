#pragma once
// ParsedFileCache: the data files of one import, each parsed once (ParsedDataFile) and kept
// while the memory they hold stays within the bound; when it does not, the least recently used
// files are dropped first (the file in use is always kept). A file is parsed again only when
// its stamp (size, modification time, inode) differs from the one it was parsed with, or after
// it was dropped. Files that cannot be read are kept too, so a damaged file is reported once.
// Plain revision-3 files are read by a scan that builds no document (PlainDataFileScan).
// One owner thread.
#include <QHash>
#include <QString>
#include <cstdint>
#include <list>
#include <memory>

#include "importer/source/cache/parsed_data_file.h"
#include "importer/source/stats/source_log.h"

namespace qor {

class PlainDataFileScan;

struct FileStamp {
  int64_t size = -1;
  int64_t modifiedNs = 0;
  uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

class ParsedFileCache {
 public:
  static constexpr std::size_t kDefaultCapacityMB = 256;

  ParsedFileCache(const QString& dataFileKey, SourceLog log);
  ~ParsedFileCache();

  std::size_t capacityBytes() const { return capacityBytes_; }
  void setCapacityBytes(std::size_t bytes);

  // The parsed file at path (a readable or an unreadable one).
  std::shared_ptr<const ParsedDataFile> get(const QString& path, const FileStamp& stamp);

  int64_t parses() const { return parses_; }
  int64_t hits() const { return hits_; }
  std::size_t heldBytes() const { return heldBytes_; }
  int heldFiles() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    QString path;
    FileStamp stamp;
    std::shared_ptr<const ParsedDataFile> file;
  };
  void evict();

  QString key_;
  SourceLog log_;
  std::unique_ptr<PlainDataFileScan> scan_;  // kept between files for its buffers
  std::size_t capacityBytes_ = kDefaultCapacityMB << 20;
  std::list<Entry> entries_;  // most recently used first
  QHash<QString, std::list<Entry>::iterator> byPath_;
  std::size_t heldBytes_ = 0;
  int64_t parses_ = 0;
  int64_t hits_ = 0;
};

}  // namespace qor
