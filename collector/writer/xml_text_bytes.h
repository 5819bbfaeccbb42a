#pragma once
// Element texts of a data file as bytes, exactly as the XML layer (pugixml) writes them, so the
// writer can put a file together without building a document: "&", "<" and ">" become entities,
// control characters other than tab, line feed and carriage return become "&#NN;", everything
// else (UTF-8 included) stays as it is, and a text ends at its first NUL (the XML layer takes
// texts as C strings).
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>

namespace qor {

// utf8 as the XML layer writes it as an element's text.
void appendXmlText(std::string* out, std::string_view utf8);

// text as the writer stores it: first the writer's own escaping (datafile_text.h), then the XML
// layer's; the same bytes as appendXmlText(escapeText(text).toUtf8()) in one pass.
void appendStoredText(std::string* out, const QString& text);

// A value as the writer stores it: the stored form of QorXMLWriter::valueText(value), with
// numbers taking a short way (their text holds nothing to escape).
void appendStoredValue(std::string* out, const QVariant& value);

}  // namespace qor
