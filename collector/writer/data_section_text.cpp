/*
 * Writes the data section by appending fixed byte pieces from one of two tables around escaped
 * texts, into the ChunkedText the writer supplies. The open state is just two flags, so each begin
 * call first closes what is open: beginNode closes the tag and the node, beginTag closes only the
 * tag.
 */
#include "collector/writer/data_section_text.h"

#include "collector/writer/xml_text_bytes.h"

namespace qor {
namespace {

// The bytes around the texts of each element. Indented: two blanks per level below the root,
// the data element on level 1, one element per line, an empty element as "<x />"; raw: the
// same without line ends and indentation, an empty element as "<x/>".
struct Pieces {
  std::string_view dataBegin, dataEnd, dataEmpty;
  std::string_view nodeHead, nodeMiddle, nodeTail, nodeEnd;
  std::string_view tagHead, tagMiddle, tagTail, tagEnd;
  std::string_view recordHead, recordMiddle, recordTail;
};

constexpr Pieces kIndented = {
    "  <data>\n",
    "  </data>\n",
    "  <data />\n",
    "    <s>\n      <s_id>",
    "</s_id>\n      <s_d>",
    "</s_d>\n",
    "    </s>\n",
    "      <t>\n        <t_id>",
    "</t_id>\n        <t_d>",
    "</t_d>\n",
    "      </t>\n",
    "        <r>\n          <d>",
    "</d>\n          <v>",
    "</v>\n          <x />\n        </r>\n",
};

// Raw has no data-element pieces, because a packed file writes its own data tags around the packed
// text.
constexpr Pieces kRaw = {
    "", "", "", "<s><s_id>", "</s_id><s_d>", "</s_d>", "</s>", "<t><t_id>", "</t_id><t_d>", "</t_d>", "</t>",
    "<r><d>", "</d><v>", "</v><x/></r>",
};

const Pieces& piecesOf(DataSectionText::Layout layout) {
  return layout == DataSectionText::Layout::Indented ? kIndented : kRaw;
}

}  // namespace

// The data element opens on the first node only, so a section without nodes ends in the empty
// form.
void DataSectionText::beginNode(const QString& node, const QString& description) {
  endNode();
  const Pieces& p = piecesOf(layout_);
  std::string& text = out_->text();
  if (!anyNode_) text.append(p.dataBegin);
  anyNode_ = true;
  text.append(p.nodeHead);
  appendStoredText(&text, node);
  text.append(p.nodeMiddle);
  appendStoredText(&text, description);
  text.append(p.nodeTail);
  nodeOpen_ = true;
  // Passing on after each element keeps the buffer near one chunk, however many elements come.
  out_->passOnWhenFull();
}

void DataSectionText::beginTag(const QString& tag, const QString& description) {
  endTag();
  const Pieces& p = piecesOf(layout_);
  std::string& text = out_->text();
  text.append(p.tagHead);
  appendStoredText(&text, tag);
  text.append(p.tagMiddle);
  appendStoredText(&text, description);
  text.append(p.tagTail);
  tagOpen_ = true;
  out_->passOnWhenFull();
}

void DataSectionText::record(std::string_view timeInFile, const QVariant& value) {
  const Pieces& p = piecesOf(layout_);
  std::string& text = out_->text();
  text.append(p.recordHead);
  // The time is appended as given, because the caller's text is already escaped; the value is
  // escaped here.
  text.append(timeInFile);
  text.append(p.recordMiddle);
  appendStoredValue(&text, value);
  text.append(p.recordTail);
  out_->passOnWhenFull();
}

// Appends without passing on; the next begin, record or end call does that.
void DataSectionText::endTag() {
  if (!tagOpen_) return;
  out_->text().append(piecesOf(layout_).tagEnd);
  tagOpen_ = false;
}

void DataSectionText::endNode() {
  endTag();
  if (!nodeOpen_) return;
  out_->text().append(piecesOf(layout_).nodeEnd);
  nodeOpen_ = false;
}

void DataSectionText::end() {
  endNode();
  const Pieces& p = piecesOf(layout_);
  // passOn hands on the last, possibly short, chunk. In the raw layout both data pieces are empty.
  out_->text().append(anyNode_ ? p.dataEnd : p.dataEmpty);
  out_->passOn();
}

}  // namespace qor
