#pragma once
// The text rule both sides of a data file share. The writer passes every text it stores
// (node, tag, descriptions, values, most trace fields) through escapeText() before the XML layer
// escapes it again, so "&" stands in the file as "&amp;amp;"; stored files and other readers rely
// on that. A reader takes the XML layer's text, trims it and undoes exactly that one escaping, so
// every text comes back as the writer was given it. An "&" that starts none of the five entities
// is kept as it stands, so a file whose writer did not escape still reads sensibly.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace qor::datafile {

// "&" -> "&amp;" (first, so entities are not escaped twice), "<" -> "&lt;", ">" -> "&gt;",
// '"' -> "&quot;", "'" -> "&apos;".
QString escapeText(const QString& text);
// The exact inverse of escapeText(): one left-to-right pass over the five entities.
QString unescapeText(const QString& text);
// The same on UTF-8 bytes, in place (the result is never longer); returns the new length.
std::size_t unescapeInPlace(char* text, std::size_t length);
// Appends the unescaped bytes to *out.
void appendUnescaped(std::string_view text, std::string* out);

// Leading and trailing blanks, tabs and line breaks removed. (Inline: readers call it for
// every text of a file.)
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline std::string_view trimmed(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}
// The text of a file as a reader takes it: trimmed and unescaped.
QString readerText(std::string_view rawText);

}  // namespace qor::datafile
