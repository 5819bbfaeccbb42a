#pragma once
// ParsedDataFile: one data file as the source side keeps it after parsing it once: the records of
// every node and tag, each converted once into a time stamp and a number, and the answer a
// lookup of a node and tag gives. lookup() answers exactly as QordataXMLReader::recordsOf does on
// the file (same found flag, same records, same order), so the values read from a parsed file
// are those of a fresh read.
//
// Record conversion: d must be a time stamp (datafile_date.h); v empty is a missing value,
// numeric text its number, any other text is kept as text (a text variable's value, which the
// numeric statistics skip). Revision-2 records also
// need s of at most 1024 characters, a non-empty t of at most 1024, q and u of at most 255 and c
// of at most 1024. Unusable records keep their place, so positions match the file's.
// Immutable once built; shared between the cache and the value lists being filled from it.
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "importer/source/cache/text_cell.h"
#include "importer/source/reader/text_map.h"

namespace qor {

class PlainDataFileScan;
class QordataXMLReader;
struct RecordView;

class ParsedDataFile {
 public:
  struct Record {
    int64_t time;  // seconds since the zero date, as stored in the file; kUnusable for a record to skip
    double value;  // NaN for a missing value; a text cell (text_cell.h) for a text, see text()
    bool usable() const { return time != kUnusable; }
    // A number (neither missing nor a text).
    bool hasValue() const { return !std::isnan(value); }
    bool isText() const { return text_cell::isText(value); }
  };
  static constexpr int64_t kUnusable = std::numeric_limits<int64_t>::min();

  struct Lookup {
    bool found = false;  // false: the node cannot be chosen (the reader's false)
    const Record* records = nullptr;
    std::size_t count = 0;
  };

  // Reads the file with the scan where it can (a plain revision-3 file, read fast), otherwise
  // with the reader (InitFile and every node and tag); the result is the same either way. A file
  // that cannot be read gives a parsed file that is not readable(), with the reader's error text.
  static std::shared_ptr<const ParsedDataFile> parse(QordataXMLReader& reader, const QString& path,
                                                     PlainDataFileScan* scan = nullptr);

  bool readable() const { return readable_; }
  const QString& error() const { return error_; }
  int32_t revision() const { return revision_; }
  int32_t recordCount() const { return recordCount_; }
  // The text of a record whose value is a text cell of this file.
  const QString& text(double cell) const { return texts_[text_cell::indexOf(cell)]; }
  Lookup lookup(std::string_view server, std::string_view tag) const { return lookup(Key(server, tag)); }
  // The same with the key of server and tag made once by Key(), and its hash by KeyHash(), for
  // callers asking many files.
  static std::string Key(std::string_view server, std::string_view tag);
  static std::size_t KeyHash(std::string_view key) { return FlatTextMap<Run>::HashOf(key); }
  Lookup lookup(std::string_view key) const;
  Lookup lookup(std::string_view key, std::size_t hash) const;

  // Memory held, for the cache's bound.
  std::size_t memoryBytes() const { return memoryBytes_; }

  // The conversion of one record; a text value is appended to *texts and its cell refers to it.
  static Record convert(const RecordView& view, bool revision2, std::vector<QString>* texts);

 private:
  class TimeStamps;
  static Record convert(const RecordView& view, bool revision2, TimeStamps& stamps, std::vector<QString>* texts);
  static Record convert(std::string_view d, std::string_view v, TimeStamps& stamps, std::vector<QString>* texts);
  struct Run {
    uint32_t begin = 0, count = 0;
    bool found = true;
  };
  template <typename Source, typename Element>
  class Builder;

  bool readable_ = false;
  QString error_;
  int32_t revision_ = 0;
  int32_t recordCount_ = 0;
  std::vector<Record> records_;
  std::vector<QString> texts_;     // the values that are texts, by the number in their cell
  FlatTextMap<Run> runs_;          // Key(server, tag) -> records
  TextMap<bool> chooseable_;       // revision 3: servers that name a node (the empty one included when it does)
  TextMap<bool> fileTags_;         // revision 2: every tag of the file
  std::size_t memoryBytes_ = 0;
};

}  // namespace qor
