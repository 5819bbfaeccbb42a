#pragma once
// DataSectionText: the node (s), tag (t) and record (r) elements of a data file's data section,
// written as bytes in the order they come, byte for byte as the XML layer would write the same
// elements: indented (the data element of a plain file, with its own start and end tags), or
// without any white space (the text a packed file compresses). It keeps only the open node and
// tag, never the records, so a section of any size takes a fixed amount of memory. The caller
// keeps the order (a tag inside a node, a record inside a tag); texts come unescaped and are
// stored escaped (xml_text_bytes.h).
#include <QString>
#include <QVariant>
#include <string_view>

#include "collector/writer/chunked_text.h"

namespace qor {

class DataSectionText {
 public:
  enum class Layout { Indented, Raw };
  DataSectionText(Layout layout, ChunkedText* out) : layout_(layout), out_(out) {}

  // Ends the open tag and node and starts a node.
  void beginNode(const QString& node, const QString& description);
  // Ends the open tag and starts a tag of the open node.
  void beginTag(const QString& tag, const QString& description);
  // Ends the open tag; the node stays open for more tags.
  void endTag();
  // A record of the open tag; timeInFile is the time stamp text as it stands in the file (the
  // writer formats it once per minute, see appendXmlText).
  void record(std::string_view timeInFile, const QVariant& value);
  // Ends the open tag and node (and, indented, the data element).
  void end();

 private:
  void endNode();

  Layout layout_;
  ChunkedText* out_;
  bool anyNode_ = false;
  bool nodeOpen_ = false;
  bool tagOpen_ = false;
};

}  // namespace qor
