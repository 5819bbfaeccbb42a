#pragma once
// QordataXMLr3: reads the data element of a revision-3 file (nodes s > tags t > records r).
// Init indexes every s by its s_id (trimmed, unescaped; an empty s_id is left out of the index,
// a repeated one fails Init) and, per node, every t by its t_id (the first t of an id wins).
// A lookup is then two hash finds; a tag's record texts are unescaped in place the first time
// the tag is read, so handing out records copies nothing.
#include <string>

#include "importer/source/reader/revision_reader.h"
#include "importer/source/reader/text_map.h"

namespace qor {

class QordataXMLr3 final : public RevisionReader {
 public:
  using RevisionReader::RevisionReader;

  // The number of s elements under data.
  int32_t RecordCount() const override { return static_cast<int32_t>(nodes_.size()); }
  // server empty: the file's first s, provided at most one node is indexed; otherwise the
  // indexed node of that name. False when there is no such node.
  bool GetR3DataByTag(std::string_view server, std::string_view tag, std::vector<RecordView>* out) {
    return recordsOf(server, tag, out);
  }
  bool recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* out) override;
  const std::vector<std::string>& nodeIds() const override { return nodeIds_; }
  const std::vector<std::string>& tagIds(std::string_view node) const override;

  // The node a server name chooses among nodeCount nodes, of which those named are indexed by
  // name: the named node, or for the empty name the first node when at most one is named;
  // kNoNode when there is none.
  static constexpr std::size_t kNoNode = std::size_t(-1);
  static std::size_t ChooseNode(std::string_view server, const TextMap<std::size_t>& named, std::size_t nodeCount);

 private:
  struct TagEntry {
    pugi::xml_node element;
    bool unescaped = false;  // its record texts have been unescaped in place
  };
  struct NodeEntry {
    pugi::xml_node element;
    std::string id;
    std::vector<std::string> tagOrder;
    TextMap<TagEntry> tags;
  };
  bool index() override;
  std::size_t chooseNode(std::string_view server) const;

  std::vector<NodeEntry> nodes_;  // every s, in file order
  std::vector<std::string> nodeIds_;  // the names of the indexed ones
  TextMap<std::size_t> nodeIndex_;
};

}  // namespace qor
