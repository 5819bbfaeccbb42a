#pragma once
// PlainDataFileScan: reads a revision-3 data file stored plain (neither compressed nor
// encrypted) straight from its bytes, without building an XML document: the fast way for the
// files the collector writes. Where it reads a file it answers exactly as QordataXMLReader does
// on it: the same nodes and tags in the same order, the same records with the same texts.
//
// It reads only what it fully recognises: UTF-8 text, the writer's elements with nothing else
// in between but white space, no attributes except on the header element, no entity in a text
// it hands out, no comment, CDATA, processing instruction or document type, and a header that
// passes the reader's validation. Anything else (another revision or storage mode, a malformed
// or unusual piece, a repeated node) makes scan() false and reads nothing: the caller then
// opens the file with QordataXMLReader, which has the answers and error texts for every file.
//
// One scan keeps its buffers for the next file, so reusing it spares the allocations. The
// views it hands out stay valid until the next scan() or its destruction. Not thread-safe.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "importer/source/reader/data_file_record.h"
#include "importer/source/reader/text_map.h"

namespace qor {

class PlainDataFileScan {
 public:
  PlainDataFileScan();
  ~PlainDataFileScan();
  PlainDataFileScan(const PlainDataFileScan&) = delete;
  PlainDataFileScan& operator=(const PlainDataFileScan&) = delete;

  // Reads the file at path (at most maxFileBytes long); false when it is not one this scan
  // reads, and then nothing is held.
  bool scan(const QString& path, qint64 maxFileBytes);

  // What QordataXMLReader answers for the file scanned last (see QordataXMLReader).
  int32_t RecordCount() const { return static_cast<int32_t>(nodes_.size()); }
  const std::vector<std::string>& nodeIds() const { return nodeIds_; }
  // The records of every tag element, read or not (a bound for what recordsOf hands out).
  std::size_t recordsHeld() const { return records_.size(); }
  const std::vector<std::string>& tagIds(std::string_view node) const;
  // The record texts the reader hands out in RecordView's d, v and x (a revision-3 record has no
  // other field), as a range valid until the next scan() or release().
  struct Fields {
    std::string_view d, v, x;
  };
  bool recordsOf(std::string_view server, std::string_view tag, std::span<const Fields>* out) const;

  // Ends the use of the views: the file scanned last is forgotten, and a buffer too large to
  // keep for the next file is given back.
  void release();

 private:
  class Parser;
  struct Tag {
    uint32_t begin = 0, count = 0;  // into records_
  };
  struct Node {
    std::vector<std::string> tagOrder;
    TextMap<Tag> tags;
  };

  bool readFile(const QString& path, qint64 maxFileBytes);
  void clear();
  std::size_t chooseNode(std::string_view server) const;

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::vector<Fields> records_;
  std::vector<Node> nodes_;            // every s, in file order
  std::vector<std::string> nodeIds_;  // the names of the named ones
  TextMap<std::size_t> nodeIndex_;
};

}  // namespace qor
