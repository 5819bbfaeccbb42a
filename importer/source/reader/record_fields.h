#pragma once
// Reading the fields of one <r> element of a data file, shared by both revision readers.
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "importer/source/reader/data_file_record.h"

namespace qor::reader_detail {

// The trimmed text of an element (its first text).
std::string_view elementText(pugi::xml_node element);
// The same, after undoing the writer's escaping in place in the document. Call it once per
// element: a second call would undo an escaping that is no longer there.
std::string_view unescapeElementText(pugi::xml_node element);
// The element's text as a key: trimmed and unescaped, the document left unchanged.
std::string keyText(pugi::xml_node element);

// Fills *out, a fresh (empty) record, from the children of r (the first child of each name
// counts); fields of the other revision stay empty. With unescape the texts are unescaped in
// place (once per record).
void readRecord(pugi::xml_node r, bool revision2, bool unescape, RecordView* out);

}  // namespace qor::reader_detail
