#include "importer/source/reader/record_fields.h"

#include <cstring>

#include "foundation/datafile/datafile_text.h"

namespace qor::reader_detail {
namespace {

pugi::xml_node textChild(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return c;
  }
  return {};
}

}  // namespace

std::string_view elementText(pugi::xml_node element) { return datafile::trimmed(element.child_value()); }

std::string_view unescapeElementText(pugi::xml_node element) {
  const pugi::xml_node text = textChild(element);
  if (!text) return {};
  // The document's own buffer: pugixml keeps parsed texts in writable memory it owns, and the
  // unescaped text is never longer, so it is rewritten where it stands.
  char* p = const_cast<char*>(text.value());
  const std::size_t length = std::strlen(p);
  if (std::memchr(p, '&', length)) p[datafile::unescapeInPlace(p, length)] = '\0';
  return datafile::trimmed(p);
}

std::string keyText(pugi::xml_node element) {
  std::string key;
  datafile::appendUnescaped(elementText(element), &key);
  return key;
}

void readRecord(pugi::xml_node r, bool revision2, bool unescape, RecordView* out) {
  *out = RecordView();
  unsigned seen = 0;  // one bit per field name, so only the first child of a name counts
  for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
    const char* name = c.name();
    if (name[0] == '\0' || name[1] != '\0') continue;
    std::string_view* field = nullptr;
    switch (name[0]) {
      case 'd': field = &out->d; break;
      case 'v': field = &out->v; break;
      case 'x': field = &out->x; break;
      case 's': field = revision2 ? &out->s : nullptr; break;
      case 't': field = revision2 ? &out->t : nullptr; break;
      case 'q': field = revision2 ? &out->q : nullptr; break;
      case 'u': field = revision2 ? &out->u : nullptr; break;
      case 'c': field = revision2 ? &out->c : nullptr; break;
      case 'a': field = revision2 ? &out->a : nullptr; break;
      default: break;
    }
    if (!field) continue;
    const unsigned bit = 1u << (name[0] - 'a');
    if (seen & bit) continue;
    seen |= bit;
    *field = unescape ? unescapeElementText(c) : elementText(c);
  }
}

}  // namespace qor::reader_detail
