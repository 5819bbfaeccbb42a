/*
 * Builds and queries the lookup tables of a revision-2 reader over the flat run of records under
 * data. index walks every record once, unescaping it in place. It records the first record of each
 * tag and of each node-and-tag pair, plus node and tag lists in file order. recordsOf then starts
 * from one of those records and reads forward while node and tag still match, without unescaping
 * again. index must have run before recordsOf or tagIds give any results.
 */
#include "importer/source/reader/revision2_reader.h"

#include "foundation/datafile/datafile_format.h"
#include "importer/source/reader/record_fields.h"

namespace qor {
std::string QordataXMLr1::nodeTagKey(std::string_view node, std::string_view tag) {
  std::string key(node);
  // The zero byte separates node from tag, so ("ab","c") and ("a","bc") give different keys.
  key += '\0';
  key += tag;
  return key;
}

bool QordataXMLr1::index() {
  recordCount_ = 0;
  firstOfTag_.clear();
  firstOfNodeTag_.clear();
  nodeOrder_.clear();
  tagOrder_.clear();
  tagsOfNode_.clear();
  RecordView view;
  std::string_view lastNode, lastTag;
  bool first = true;
  for (pugi::xml_node r = data_.child(datafile::kRecord); r; r = r.next_sibling(datafile::kRecord)) {
    ++recordCount_;
    view = RecordView();
    reader_detail::readRecord(r, true, true, &view);
    // A record with the same node and tag as the one before adds nothing new to the tables, so the
    // rest of the loop is skipped for it.
    if (!first && view.s == lastNode && view.t == lastTag) continue;
    first = false;
    lastNode = view.s;
    lastTag = view.t;
    if (firstOfTag_.try_emplace(std::string(view.t), r).second) tagOrder_.emplace_back(view.t);
    if (!firstOfNodeTag_.try_emplace(nodeTagKey(view.s, view.t), r).second) continue;
    auto [node, isNew] = tagsOfNode_.try_emplace(std::string(view.s));
    // A record with an empty node still has its tag listed under the empty name, but the name is
    // kept out of nodeOrder_.
    if (isNew && !view.s.empty()) nodeOrder_.emplace_back(view.s);
    node->second.emplace_back(view.t);
  }
  return true;
}

bool QordataXMLr1::recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* out) {
  out->clear();
  const auto ofTag = firstOfTag_.find(tag);
  if (ofTag == firstOfTag_.end()) return true;
  pugi::xml_node start = ofTag->second;
  if (!server.empty()) {
    const auto ofNodeTag = firstOfNodeTag_.find(nodeTagKey(server, tag));
    // The tag exists but never with this node: this gives false, unlike the true with no records
    // given for an unknown tag.
    if (ofNodeTag == firstOfNodeTag_.end()) return false;
    start = ofNodeTag->second;
  }
  RecordView view;
  for (pugi::xml_node r = start; r; r = r.next_sibling()) {
    view = RecordView();
    reader_detail::readRecord(r, true, false, &view);
    // Stops at the first sibling whose tag or node differs, so only the contiguous run starting at
    // start is returned; with an empty server only the tag must match.
    if (view.t != tag || (!server.empty() && view.s != server)) break;
    out->push_back(view);
  }
  return true;
}

const std::vector<std::string>& QordataXMLr1::tagIds(std::string_view node) const {
  // A shared empty list for nodes the file lacks, so the returned reference outlives the call.
  static const std::vector<std::string> kNone;
  if (node.empty()) return tagOrder_;
  const auto it = tagsOfNode_.find(node);
  return it == tagsOfNode_.end() ? kNone : it->second;
}

}  // namespace qor
