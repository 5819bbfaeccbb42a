/*
 * Undoes the writer's single level of entity escaping, on QString and on raw UTF-8 bytes.
 * unescapeText, appendUnescaped and readerText all end in unescapeInPlace, which scans left to
 * right against a five-entry entity table and compacts the buffer where it lies. Escaping itself
 * is handed to the host utilities.
 */
#include "foundation/datafile/datafile_text.h"

#include <cstring>

#include "foundation/host/common_collector_utilities.h"

namespace qor::datafile {
namespace {

struct Entity {
  std::string_view name;  // without "&"
  char ch;
};
// Each name includes its ";", so "&amp" without the semicolon matches nothing and stays as
// written.
constexpr Entity kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};

// The entity starting right after an "&" at text, or nullptr.
const Entity* entityAt(std::string_view rest) {
  for (const Entity& e : kEntities) {
    // substr stops at the end of rest, so a rest shorter than a name just compares unequal instead
    // of reading past the buffer.
    if (rest.substr(0, e.name.size()) == e.name) return &e;
  }
  return nullptr;
}

}  // namespace

QString escapeText(const QString& text) { return CommonCollectorUtilities::XmlEscape(text); }

QString unescapeText(const QString& text) {
  // A text without "&" has nothing to undo and is returned as it is, without a round trip through
  // UTF-8.
  if (!text.contains(QLatin1Char('&'))) return text;
  std::string bytes;
  appendUnescaped(text.toStdString(), &bytes);
  return QString::fromStdString(bytes);
}

std::size_t unescapeInPlace(char* text, std::size_t length) {
  const char* amp = static_cast<const char*>(std::memchr(text, '&', length));
  if (!amp) return length;
  // Everything before the first "&" is already in place, so reading and writing both start there.
  // w never passes r, because each entity is replaced by a single byte.
  std::size_t w = static_cast<std::size_t>(amp - text);
  std::size_t r = w;
  while (r < length) {
    if (text[r] == '&') {
      if (const Entity* e = entityAt(std::string_view(text + r + 1, length - r - 1))) {
        text[w++] = e->ch;
        // Skips the "&" and the whole entity. The byte produced is not scanned again, so
        // "&amp;lt;" becomes "&lt;" and not "<".
        r += 1 + e->name.size();
        continue;
      }
    }
    text[w++] = text[r++];
  }
  return w;
}

void appendUnescaped(std::string_view text, std::string* out) {
  const std::size_t start = out->size();
  out->append(text);
  // The appended copy is unescaped where it lies, then the string is cut to the returned length;
  // bytes already in *out before start are untouched.
  out->resize(start + unescapeInPlace(out->data() + start, text.size()));
}

QString readerText(std::string_view rawText) {
  const std::string_view t = trimmed(rawText);
  // Without "&" the trimmed bytes convert directly, with no intermediate std::string.
  if (t.find('&') == std::string_view::npos) return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  std::string bytes;
  appendUnescaped(t, &bytes);
  return QString::fromStdString(bytes);
}

}  // namespace qor::datafile
