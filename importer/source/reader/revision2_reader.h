#pragma once
// QordataXMLr1: reads the data element of a revision-2 file, whose records r stand flat under
// data, each naming its node s and tag t, with the records of one node and tag next to each
// other. Init unescapes every record text in place once and remembers where each tag, and each
// node and tag, first occurs, so a lookup jumps straight to its run of records.
#include <string>

#include "importer/source/reader/revision_reader.h"
#include "importer/source/reader/text_map.h"

namespace qor {

class QordataXMLr1 final : public RevisionReader {
 public:
  using RevisionReader::RevisionReader;

  // The number of r elements under data.
  int32_t RecordCount() const override { return recordCount_; }
  // From the first record of the tag (and, when server is not empty, of that node) on, the
  // records that follow it with the same tag (and node). A tag the file lacks gives true with no
  // records; a tag the file holds, but not for that node, gives false.
  bool GetR2DataByTag(std::string_view server, std::string_view tag, std::vector<RecordView>* out) {
    return recordsOf(server, tag, out);
  }
  bool recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* out) override;
  // Node names in file order; the tags of one node (all tags of the file for the empty name).
  const std::vector<std::string>& nodeIds() const override { return nodeOrder_; }
  const std::vector<std::string>& tagIds(std::string_view node) const override;

 private:
  bool index() override;
  static std::string nodeTagKey(std::string_view node, std::string_view tag);

  int32_t recordCount_ = 0;
  TextMap<pugi::xml_node> firstOfTag_;
  TextMap<pugi::xml_node> firstOfNodeTag_;
  std::vector<std::string> nodeOrder_;
  std::vector<std::string> tagOrder_;
  TextMap<std::vector<std::string>> tagsOfNode_;
};

}  // namespace qor
