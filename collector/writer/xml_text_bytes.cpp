#include "collector/writer/xml_text_bytes.h"

#include <array>

#include "collector/writer/qor_xml_writer.h"
#include "common/numeric_text.h"

namespace qor {
namespace {

// What becomes of each byte: nothing (kept), the end of the text, or a replacement.
enum class ByteKind : unsigned char { Keep, End, Replace };

struct ByteTable {
  std::array<ByteKind, 256> kind{};
  std::array<std::string_view, 256> replacement{};
};

// "&#NN;" for the control characters the XML layer writes as character references.
constexpr std::string_view kControlReferences[32] = {
    "",      "&#01;", "&#02;", "&#03;", "&#04;", "&#05;", "&#06;", "&#07;", "&#08;", "",      "",
    "&#11;", "&#12;", "",      "&#14;", "&#15;", "&#16;", "&#17;", "&#18;", "&#19;", "&#20;", "&#21;",
    "&#22;", "&#23;", "&#24;", "&#25;", "&#26;", "&#27;", "&#28;", "&#29;", "&#30;", "&#31;"};

constexpr ByteTable xmlLayerTable() {
  ByteTable t;
  t.kind[0] = ByteKind::End;
  for (int c = 1; c < 32; ++c) {
    if (!kControlReferences[c].empty()) {
      t.kind[c] = ByteKind::Replace;
      t.replacement[c] = kControlReferences[c];
    }
  }
  t.kind['&'] = t.kind['<'] = t.kind['>'] = ByteKind::Replace;
  t.replacement['&'] = "&amp;";
  t.replacement['<'] = "&lt;";
  t.replacement['>'] = "&gt;";
  return t;
}

// The writer's five entities, with their "&" escaped again by the XML layer.
constexpr ByteTable storedTable() {
  ByteTable t = xmlLayerTable();
  t.kind['"'] = t.kind['\''] = ByteKind::Replace;
  t.replacement['&'] = "&amp;amp;";
  t.replacement['<'] = "&amp;lt;";
  t.replacement['>'] = "&amp;gt;";
  t.replacement['"'] = "&amp;quot;";
  t.replacement['\''] = "&amp;apos;";
  return t;
}

constexpr ByteTable kXmlLayer = xmlLayerTable();
constexpr ByteTable kStored = storedTable();

void appendWith(const ByteTable& table, std::string* out, std::string_view bytes) {
  std::size_t kept = 0;  // start of the run of kept bytes not yet appended
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const ByteKind kind = table.kind[static_cast<unsigned char>(bytes[i])];
    if (kind == ByteKind::Keep) continue;
    out->append(bytes.data() + kept, i - kept);
    if (kind == ByteKind::End) return;
    out->append(table.replacement[static_cast<unsigned char>(bytes[i])]);
    kept = i + 1;
  }
  out->append(bytes.data() + kept, bytes.size() - kept);
}

}  // namespace

void appendXmlText(std::string* out, std::string_view utf8) { appendWith(kXmlLayer, out, utf8); }

void appendStoredText(std::string* out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  appendWith(kStored, out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void appendStoredValue(std::string* out, const QVariant& value) {
  if (value.typeId() == QMetaType::Double && !value.isNull()) {
    // Digits, sign, "." and exponent, or "inf"/"nan": plain ASCII with nothing to escape.
    const QString text = formatNumber(qvariant_cast<double>(value));  // no conversion: the type matches
    const std::size_t start = out->size();
    out->resize(start + static_cast<std::size_t>(text.size()));
    char* p = out->data() + start;
    for (const QChar c : text) *p++ = static_cast<char>(c.unicode());
    return;
  }
  appendStoredText(out, QorXMLWriter::valueText(value));
}

}  // namespace qor
