/*
 * Builds the lookup tables for a revision-3 data element and answers queries from them. index()
 * walks every s under data_ in file order: it files each named node in nodeIndex_ and, for each
 * node, files every t by its t_id, with the first-seen order kept in tagOrder. chooseNode turns a
 * server name into a position in nodes_, and both recordsOf and tagIds use that position.
 * recordsOf unescapes a tag's record texts only on its first read and then marks the entry, so
 * later reads skip that step.
 */
#include "importer/source/reader/qordata_xml_r3.h"

#include "foundation/datafile/datafile_format.h"
#include "importer/source/reader/record_fields.h"

namespace qor {
namespace {

QString text(std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); }

}  // namespace

bool QordataXMLr3::index() {
  nodes_.clear();
  nodeIds_.clear();
  nodeIndex_.clear();
  for (pugi::xml_node s = data_.child(datafile::kNode); s; s = s.next_sibling(datafile::kNode)) {
    NodeEntry node;
    node.element = s;
    node.id = reader_detail::keyText(s.child(datafile::kNodeId));
    // A repeated non-empty id fails the whole index: all three containers are emptied so no
    // half-built index is left, and detail_ names the id.
    if (!node.id.empty() && !nodeIndex_.try_emplace(node.id, nodes_.size()).second) {
      detail_ = QStringLiteral("the node '%1' appears more than once").arg(text(node.id));
      nodes_.clear();
      nodeIds_.clear();
      nodeIndex_.clear();
      return false;
    }
    for (pugi::xml_node t = s.child(datafile::kTag); t; t = t.next_sibling(datafile::kTag)) {
      const pugi::xml_node id = t.child(datafile::kTagId);
      // A t without a t_id child is not indexed.
      if (!id) continue;
      std::string key = reader_detail::keyText(id);
      // try_emplace keeps the first t of an id, and a later duplicate is not pushed, so tagOrder
      // never repeats a key.
      if (node.tags.try_emplace(key, TagEntry{t}).second) node.tagOrder.push_back(std::move(key));
    }
    if (!node.id.empty()) nodeIds_.push_back(node.id);
    nodes_.push_back(std::move(node));
  }
  return true;
}

std::size_t QordataXMLr3::ChooseNode(std::string_view server, const TextMap<std::size_t>& named,
                                     std::size_t nodeCount) {
  // Example: three nodes with one named gives 0 for the empty name, and that is the first s, named
  // or not; two named nodes or no nodes at all give kNoNode.
  if (server.empty()) return named.size() > 1 || nodeCount == 0 ? kNoNode : 0;
  const auto it = named.find(server);
  return it == named.end() ? kNoNode : it->second;
}

std::size_t QordataXMLr3::chooseNode(std::string_view server) const {
  return ChooseNode(server, nodeIndex_, nodes_.size());
}

bool QordataXMLr3::recordsOf(std::string_view server, std::string_view tag, std::vector<RecordView>* out) {
  out->clear();
  const std::size_t node = chooseNode(server);
  if (node == kNoNode) return false;
  const auto it = nodes_[node].tags.find(tag);
  // The node exists but lacks the tag, so this returns true with out left empty.
  if (it == nodes_[node].tags.end()) return true;
  TagEntry& entry = it->second;
  const bool unescape = !entry.unescaped;
  for (pugi::xml_node r = entry.element.first_child();; r = r.next_sibling()) {
    const char* name = r.name();  // empty at the end (see readRecord)
    if (name[0] == 'r' && name[1] == '\0') {
      reader_detail::readRecord(r, false, unescape, &out->emplace_back());
    } else if (name[0] == '\0' && !r) {
      break;
    }
  }
  // Set after the loop, so every later read passes unescape as false.
  entry.unescaped = true;
  return true;
}

const std::vector<std::string>& QordataXMLr3::tagIds(std::string_view node) const {
  static const std::vector<std::string> kNone;
  const std::size_t n = chooseNode(node);
  return n == kNoNode ? kNone : nodes_[n].tagOrder;
}

}  // namespace qor
