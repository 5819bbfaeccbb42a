#pragma once
// Compression and encryption of a data file's <data> element; <spec> and <trace> stay plain so a
// reader can decide what to do. Packing serialises the element's children, compresses them
// (zlib, base64 text) and, when encrypting, encrypts that text with the data-file key; the
// result replaces the children as the element's only text. Unpacking reverses it: decrypt (when
// the file says encrypted), decompress, parse the fragment and put its elements back as children.
// A wrong key, a damaged text or a fragment that is not XML fails with a reason; nothing half
// unpacked is left behind.
#include <QString>
#include <QtGlobal>
#include <pugixml.hpp>

namespace qor::datafile {

// How readers parse a data file: element texts are kept in the elements themselves, which
// halves the nodes of a file (its texts are reached with child_value()), and line ends inside
// texts are kept as written, so a text with a line break reads back exactly.
constexpr unsigned kReadParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_embed_pcdata;

bool packDataElement(pugi::xml_node data, bool encrypt, const QString& dataFileKey, QString* error);

// maxBytes bounds the decompressed size, so a crafted file cannot exhaust memory.
bool unpackDataElement(pugi::xml_node data, bool decrypt, const QString& dataFileKey, qint64 maxBytes,
                       QString* error);

}  // namespace qor::datafile
