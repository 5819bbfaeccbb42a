#include "importer/source/reader/record_fields.h"

#include <cstring>

#include "foundation/datafile/datafile_text.h"

namespace qor::reader_detail {

std::string_view elementText(pugi::xml_node element) { return datafile::trimmed(element.child_value()); }

namespace {

// The document's own buffer: pugixml keeps parsed texts in writable memory it owns (an element
// without text answers a shared empty text, which is never written), and the unescaped text is
// never longer, so it is rewritten where it stands.
std::string_view unescapeInDocument(const char* text) {
  char* p = const_cast<char*>(text);
  // One scan finds the end of most texts, which hold no "&".
  const char* amp = ::strchrnul(p, '&');
  std::size_t length = static_cast<std::size_t>(amp - p);
  if (*amp != '\0') {
    length += std::strlen(amp);
    length = datafile::unescapeInPlace(p, length);
    p[length] = '\0';
  }
  return datafile::trimmed(std::string_view(p, length));
}

// The field names of a record, one bit each.
constexpr unsigned bitOf(char name) { return 1u << (name - 'a'); }
constexpr unsigned kRevision3Fields = bitOf('d') | bitOf('v') | bitOf('x');
constexpr unsigned kRevision2Fields =
    kRevision3Fields | bitOf('s') | bitOf('t') | bitOf('q') | bitOf('u') | bitOf('c') | bitOf('a');

}  // namespace

std::string_view unescapeElementText(pugi::xml_node element) { return unescapeInDocument(element.child_value()); }

std::string keyText(pugi::xml_node element) {
  std::string key;
  datafile::appendUnescaped(elementText(element), &key);
  return key;
}

void readRecord(pugi::xml_node r, bool revision2, bool unescape, RecordView* out) {
  // Only the first child of a name counts, so the walk ends once every field is seen.
  const unsigned wanted = revision2 ? kRevision2Fields : kRevision3Fields;
  unsigned seen = 0;
  // Every element has a name, so an empty name means the end of the children (or a text or
  // other node between them): that saves testing each child handle, a call into pugixml.
  for (pugi::xml_node c = r.first_child();; c = c.next_sibling()) {
    const char* name = c.name();
    if (name[0] == '\0') {
      if (!c) break;
      continue;
    }
    if (name[1] != '\0') continue;
    // The fields every record has come first, tested in the writer's order: plain branches
    // that predict well, where a jump table costs a hard-to-predict indirect jump per field.
    std::string_view* field = nullptr;
    if (name[0] == 'd') {
      field = &out->d;
    } else if (name[0] == 'v') {
      field = &out->v;
    } else if (name[0] == 'x') {
      field = &out->x;
    } else if (revision2) {
      switch (name[0]) {
        case 's': field = &out->s; break;
        case 't': field = &out->t; break;
        case 'q': field = &out->q; break;
        case 'u': field = &out->u; break;
        case 'c': field = &out->c; break;
        case 'a': field = &out->a; break;
        default: break;
      }
    }
    if (!field) continue;
    const unsigned bit = bitOf(name[0]);
    if (seen & bit) continue;
    seen |= bit;
    const char* text = c.child_value();
    if (*text != '\0') *field = unescape ? unescapeInDocument(text) : datafile::trimmed(text);  // x is mostly empty
    if (seen == wanted) break;
  }
}

}  // namespace qor::reader_detail
