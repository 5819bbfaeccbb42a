#include "importer/source/cache/parsed_data_file.h"

#include <cstring>
#include <span>
#include <unordered_map>

#include "foundation/datafile/datafile_date.h"
#include "foundation/datafile/datafile_format.h"
#include "foundation/datafile/datafile_text.h"
#include "importer/source/reader/plain_data_file_scan.h"
#include "importer/source/reader/qordata_xml_reader.h"
#include "common/numeric_text.h"

namespace qor {
namespace {

std::size_t characters(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads time stamps; the records of one file share their date and hour, so a stamp whose first
// fourteen characters ("yyyy-mm-ddThh:") match the last full read only adds its minutes and
// seconds. The result is the full read's, carry-over rules included.
class ParsedDataFile::TimeStamps {
 public:
  bool read(std::string_view text, int64_t* seconds) {
    const std::string_view t = datafile::trimmed(text);
    if (known_ && t.size() == 20 && std::memcmp(t.data(), prefix_, 14) == 0 && t[16] == ':' && t[19] == 'Z' &&
        isDigit(t[14]) && isDigit(t[15]) && isDigit(t[17]) && isDigit(t[18])) {
      *seconds = base_ + minuteAndSecond(t);
      return true;
    }
    bool ok = false;
    const DateTime time = datafile::parseTimeStamp(t, &ok);
    if (!ok) return false;
    *seconds = time.secondsSinceZero();
    std::memcpy(prefix_, t.data(), 14);
    base_ = *seconds - minuteAndSecond(t);
    known_ = true;
    return true;
  }

 private:
  static int64_t minuteAndSecond(std::string_view t) {
    return ((t[14] - '0') * 10 + (t[15] - '0')) * 60 + (t[17] - '0') * 10 + (t[18] - '0');
  }
  char prefix_[14] = {};
  int64_t base_ = 0;
  bool known_ = false;
};

ParsedDataFile::Record ParsedDataFile::convert(const RecordView& r, bool revision2, std::vector<QString>* texts) {
  TimeStamps stamps;
  return convert(r, revision2, stamps, texts);
}

ParsedDataFile::Record ParsedDataFile::convert(const RecordView& r, bool revision2, TimeStamps& stamps,
                                               std::vector<QString>* texts) {
  const Record unusable{kUnusable, kMissing};
  if (revision2) {
    if (characters(r.s) > datafile::kMaxCommentLength) return unusable;
    if (r.t.empty() || characters(r.t) > datafile::kMaxCommentLength) return unusable;
    if (characters(r.q) > datafile::kMaxQualityLength || characters(r.u) > datafile::kMaxQualityLength) return unusable;
    if (characters(r.c) > datafile::kMaxCommentLength) return unusable;
  }
  return convert(r.d, r.v, stamps, texts);
}

ParsedDataFile::Record ParsedDataFile::convert(std::string_view d, std::string_view v, TimeStamps& stamps,
                                               std::vector<QString>* texts) {
  const Record unusable{kUnusable, kMissing};
  int64_t time = 0;
  if (d.empty() || !stamps.read(d, &time)) return unusable;
  double value = kMissing;
  if (!v.empty() && !parseNumericText(v.data(), v.data() + v.size(), &value)) {
    // A text such as a StringTable tag logs ("GRADE_A"): kept for the text statistics.
    value = text_cell::make(static_cast<uint32_t>(texts->size()));
    texts->push_back(QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())));
  }
  return {time, value};
}

namespace {

// How the builder asks either source for the records of a node and tag: the reader fills views,
// the scan hands out ranges of its own.
class ReaderRecords {
 public:
  explicit ReaderRecords(QordataXMLReader& reader) : reader_(reader) {}
  const std::vector<std::string>& nodeIds() const { return reader_.nodeIds(); }
  const std::vector<std::string>& tagIds(std::string_view node) const { return reader_.tagIds(node); }
  std::size_t recordsHeld() const { return 0; }  // not known before the walk
  bool recordsOf(std::string_view server, std::string_view tag, std::span<const RecordView>* out) {
    const bool found = reader_.recordsOf(server, tag, &views_);
    *out = views_;
    return found;
  }

 private:
  QordataXMLReader& reader_;
  std::vector<RecordView> views_;
};

class ScanRecords {
 public:
  explicit ScanRecords(const PlainDataFileScan& scan) : scan_(scan) {}
  const std::vector<std::string>& nodeIds() const { return scan_.nodeIds(); }
  const std::vector<std::string>& tagIds(std::string_view node) const { return scan_.tagIds(node); }
  // Every record the file holds, each stored at most once.
  std::size_t recordsHeld() const { return scan_.recordsHeld(); }
  bool recordsOf(std::string_view server, std::string_view tag, std::span<const PlainDataFileScan::Fields>* out) {
    return scan_.recordsOf(server, tag, out);
  }

 private:
  const PlainDataFileScan& scan_;
};

}  // namespace

// Walks every node and tag of an open reader (or of a scan, which answers the same) once. A
// tag read under two server names (a revision-3 file's only node is also what the empty name
// chooses) yields the same records; they are converted and stored once.
template <typename Source, typename Element>
class ParsedDataFile::Builder {
 public:
  Builder(Source& reader, ParsedDataFile* file)
      : reader_(reader), file_(file), revision2_(file->revision_ == datafile::kRevision2) {}

  void build() {
    std::vector<std::string> servers = reader_.nodeIds();
    // A revision-3 file with one node, named: the empty server name chooses that same node, so
    // its answers are those of the node's name and need no second walk.
    const bool emptyIsOnlyNode = !revision2_ && servers.size() == 1 && file_->recordCount_ == 1;
    if (!emptyIsOnlyNode) servers.emplace_back();
    dedupe_ = !emptyIsOnlyNode;
    std::size_t keys = 0;
    for (const std::string& server : servers) keys += reader_.tagIds(server).size();
    file_->runs_.reserve(emptyIsOnlyNode ? 2 * keys : keys);
    file_->records_.reserve(reader_.recordsHeld());
    std::span<const Element> views;
    for (const std::string& server : servers) {
      if (!revision2_ && reader_.recordsOf(server, std::string_view(), &views)) file_->chooseable_[server] = true;
      for (const std::string& tag : reader_.tagIds(server)) {
        Run run;
        run.found = reader_.recordsOf(server, tag, &views);
        if (run.found) run = store(views);
        file_->runs_.try_emplace(Key(server, tag), run);
        if (revision2_ && server.empty()) file_->fileTags_.try_emplace(tag, true);
      }
    }
    if (emptyIsOnlyNode) {
      const std::string& only = servers.front();
      std::vector<std::pair<std::string, Run>> aliases;
      file_->runs_.forEach(
          [&](std::string_view key, const Run& run) { aliases.emplace_back(key.substr(only.size()), run); });
      for (const auto& [key, run] : aliases) file_->runs_.try_emplace(key, run);
      file_->chooseable_[std::string()] = true;
    }
    file_->records_.shrink_to_fit();
    file_->texts_.shrink_to_fit();
  }

 private:
  Record convertOne(const RecordView& view) { return convert(view, revision2_, stamps_, &file_->texts_); }
  Record convertOne(const PlainDataFileScan::Fields& fields) {
    return convert(fields.d, fields.v, stamps_, &file_->texts_);
  }

  // Records are the same when their time texts are the same piece of the document: the text of
  // one d belongs to one record.

  Run store(std::span<const Element> views) {
    Run run;
    run.count = static_cast<uint32_t>(views.size());
    if (views.empty()) return run;
    if (!dedupe_) {
      run.begin = static_cast<uint32_t>(file_->records_.size());
      for (const Element& v : views) file_->records_.push_back(convertOne(v));
      return run;
    }
    const auto seen = firstTimeText_.find(views.front().d.data());
    if (!views.front().d.empty() && seen != firstTimeText_.end() && sameRecords(seen->second, views)) {
      run.begin = seen->second.begin;
      return run;
    }
    run.begin = static_cast<uint32_t>(file_->records_.size());
    Stored stored{run.begin, {}};
    stored.timeTexts.reserve(views.size());
    for (const Element& v : views) {
      file_->records_.push_back(convertOne(v));
      stored.timeTexts.push_back(v.d.data());
    }
    if (!views.front().d.empty()) firstTimeText_.try_emplace(views.front().d.data(), std::move(stored));
    return run;
  }

  struct Stored {
    uint32_t begin;
    std::vector<const char*> timeTexts;
  };
  static bool sameRecords(const Stored& stored, std::span<const Element> views) {
    if (stored.timeTexts.size() != views.size()) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (stored.timeTexts[i] != views[i].d.data()) return false;
    }
    return true;
  }

  Source& reader_;
  ParsedDataFile* file_;
  bool revision2_;
  TimeStamps stamps_;
  bool dedupe_ = true;  // a tag may be read under two server names
  std::unordered_map<const char*, Stored> firstTimeText_;
};

std::shared_ptr<const ParsedDataFile> ParsedDataFile::parse(QordataXMLReader& reader, const QString& path,
                                                            PlainDataFileScan* scan) {
  auto file = std::make_shared<ParsedDataFile>();
  if (scan && scan->scan(path, reader.limits().maxFileBytes)) {
    file->readable_ = true;
    file->revision_ = datafile::kRevision3;
    file->recordCount_ = scan->RecordCount();
    ScanRecords records(*scan);
    Builder<ScanRecords, PlainDataFileScan::Fields>(records, file.get()).build();
    scan->release();
  } else if (reader.InitFile(path)) {
    file->readable_ = true;
    file->revision_ = reader.Revision();
    file->recordCount_ = reader.RecordCount();
    ReaderRecords records(reader);
    Builder<ReaderRecords, RecordView>(records, file.get()).build();
  } else {
    file->error_ = reader.ErrorText();
    file->memoryBytes_ = sizeof(ParsedDataFile) + static_cast<std::size_t>(file->error_.size()) * 2;
    return file;
  }
  std::size_t textBytes = file->texts_.capacity() * sizeof(QString);
  for (const QString& text : file->texts_) textBytes += 32 + static_cast<std::size_t>(text.size()) * 2;
  file->memoryBytes_ = sizeof(ParsedDataFile) + file->records_.capacity() * sizeof(Record) + file->runs_.memoryBytes() +
                       (file->chooseable_.size() + file->fileTags_.size()) * 64 + textBytes;
  return file;
}

std::string ParsedDataFile::Key(std::string_view server, std::string_view tag) {
  std::string key;
  key.reserve(server.size() + 1 + tag.size());
  key.append(server).push_back('\0');
  key.append(tag);
  return key;
}

ParsedDataFile::Lookup ParsedDataFile::lookup(std::string_view key) const { return lookup(key, KeyHash(key)); }

ParsedDataFile::Lookup ParsedDataFile::lookup(std::string_view key, std::size_t hash) const {
  Lookup result;
  if (!readable_) return result;
  if (const Run* run = runs_.find(key, hash)) {
    result.found = run->found;
    if (result.found && run->count > 0) {
      result.records = records_.data() + run->begin;
      result.count = run->count;
    }
    return result;
  }
  const std::size_t cut = key.find('\0');
  const std::string_view server = key.substr(0, cut);
  const std::string_view tag = cut == std::string_view::npos ? std::string_view() : key.substr(cut + 1);
  // A node and tag the file does not hold together: what the reader answers for it.
  if (revision_ == datafile::kRevision2) {
    result.found = fileTags_.find(tag) == fileTags_.end();
  } else {
    result.found = chooseable_.find(server) != chooseable_.end();
  }
  return result;
}

}  // namespace qor
