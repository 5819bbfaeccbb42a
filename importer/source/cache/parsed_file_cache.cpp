/*
 * Maps paths to parsed files through a list ordered most recently used first, with byPath_ holding
 * iterators into it. get() returns the cached file when its stamp matches. Otherwise it drops the
 * stale entry, parses the file again, puts the result at the front and evicts from the back.
 */
#include "importer/source/cache/parsed_file_cache.h"

#include "importer/source/reader/plain_data_file_scan.h"
#include "importer/source/reader/qordata_xml_reader.h"

namespace qor {

ParsedFileCache::ParsedFileCache(const QString& dataFileKey, SourceLog log)
    : key_(dataFileKey), log_(std::move(log)), scan_(std::make_unique<PlainDataFileScan>()) {}

ParsedFileCache::~ParsedFileCache() = default;

void ParsedFileCache::setCapacityBytes(std::size_t bytes) {
  capacityBytes_ = bytes;
  evict();
}

std::shared_ptr<const ParsedDataFile> ParsedFileCache::get(const QString& path, const FileStamp& stamp) {
  const auto found = byPath_.find(path);
  if (found != byPath_.end()) {
    const auto it = found.value();
    if (it->stamp == stamp) {
      ++hits_;
      // splice moves the node without invalidating iterators, so the byPath_ entries stay valid.
      entries_.splice(entries_.begin(), entries_, it);
      return it->file;
    }
    heldBytes_ -= it->file->memoryBytes();
    entries_.erase(it);
    byPath_.erase(found);
  }

  QordataXMLReader reader(key_);
  reader.setLogHandler(log_.logger());
  std::shared_ptr<const ParsedDataFile> file = ParsedDataFile::parse(reader, path, scan_.get());
  ++parses_;
  if (!file->readable()) log_.write(QStringLiteral("Unable to read data file %1 : %2").arg(path, file->error()), 0);

  entries_.push_front(Entry{path, stamp, file});
  byPath_.insert(path, entries_.begin());
  heldBytes_ += file->memoryBytes();
  evict();
  return file;
}

void ParsedFileCache::evict() {
  // The size check keeps the file just added even when it alone exceeds capacityBytes_.
  while (heldBytes_ > capacityBytes_ && entries_.size() > 1) {
    const Entry& oldest = entries_.back();
    heldBytes_ -= oldest.file->memoryBytes();
    byPath_.remove(oldest.path);
    entries_.pop_back();
  }
}

}  // namespace qor
