/*
 * Provides the pugixml helpers the configuration store uses: walking and creating element paths,
 * reading and writing element text, and parsing and serializing documents. packChildren writes an
 * element's children raw, compresses them to Base64 and encrypts that with the key text. It then
 * replaces the children with the result. unpackChildren runs the same steps backwards and parses
 * the recovered bytes as a fragment.
 */
#include "foundation/config/config_tree.h"

#include "foundation/core/payload_codec.h"

namespace qor::config_tree {
namespace {

// Whitespace-only text is a value like any other ("  " stays "  "); whitespace between elements is not.
// Line ends are kept as written: the writer does not escape a carriage return inside a value.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
// A packed tree never legitimately expands beyond this; a larger stream is damaged or hostile.
constexpr qint64 kMaxUnpackedBytes = qint64(64) << 20;

// Collects whatever pugixml prints into one byte array, both for whole documents and for the raw
// children before packing.
struct ByteWriter final : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

// Removes every child node, text nodes included; attributes are not child nodes and stay.
void removeAllChildren(pugi::xml_node node) {
  while (pugi::xml_node child = node.first_child()) node.remove_child(child);
}

QString describe(const pugi::xml_parse_result& result) {
  return QStringLiteral("%1 at byte offset %2").arg(QString::fromUtf8(result.description())).arg(result.offset);
}

}  // namespace

bool isValidElementName(const QString& name) {
  if (name.isEmpty()) return false;
  const QChar first = name.front();
  // "_a.b-1" passes, while "9a", "a b" and "a:b" fail; isLetter accepts any Unicode letter, not
  // only ASCII.
  if (!first.isLetter() && first != u'_') return false;
  for (const QChar c : name) {
    if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return false;
  }
  return true;
}

pugi::xml_node findPath(pugi::xml_node parent, const QStringList& components) {
  pugi::xml_node node = parent;
  for (const QString& name : components) {
    node = node.child(name.toUtf8().constData());
    // Stops at the first missing name. An empty component list returns parent itself.
    if (!node) return {};
  }
  return node;
}

pugi::xml_node makePath(pugi::xml_node parent, const QStringList& components) {
  pugi::xml_node node = parent;
  for (const QString& name : components) {
    const QByteArray utf8 = name.toUtf8();
    pugi::xml_node next = node.child(utf8.constData());
    // Reuses the first existing child of that name, so a second call with the same path returns
    // the same element and adds none.
    node = next ? next : node.append_child(utf8.constData());
  }
  return node;
}

QString textOf(pugi::xml_node node) { return QString::fromUtf8(node.child_value()); }

void setText(pugi::xml_node node, const QString& text) { node.text().set(text.toUtf8().constData()); }

bool parse(const QByteArray& bytes, pugi::xml_document* document, QString* error) {
  const pugi::xml_parse_result result =
      document->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions);
  if (result) return true;
  if (error) *error = describe(result);
  return false;
}

QByteArray serialize(const pugi::xml_document& document) {
  ByteWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return writer.bytes;
}

bool packChildren(pugi::xml_node node, const QString& keyText, QString* error) {
  if (keyText.isEmpty()) {
    if (error) *error = QStringLiteral("no configuration key is set");
    return false;
  }
  ByteWriter writer;
  // Children are printed without indentation, so packing adds no whitespace text to them.
  for (pugi::xml_node child : node.children()) child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  const QByteArray packed = compressToBase64(writer.bytes);
  if (packed.isEmpty()) {
    if (error) *error = QStringLiteral("compression failed");
    return false;
  }
  const QByteArray sealed = encryptToBase64(packed, keyText);
  if (sealed.isEmpty()) {
    if (error) *error = QStringLiteral("encryption failed");
    return false;
  }
  // Children are removed only after compression and encryption both succeeded, so every earlier
  // return leaves node as it was.
  removeAllChildren(node);
  // Base64 output holds no XML special characters, so it can be stored directly as the text value.
  node.append_child(pugi::node_pcdata).set_value(sealed.constData());
  return true;
}

bool unpackChildren(pugi::xml_node node, const QString& keyText, QString* error) {
  // The text is copied before the children are removed, because child_value points into the text
  // node about to be removed.
  const QByteArray sealed(node.child_value());
  removeAllChildren(node);
  if (keyText.isEmpty()) {
    if (error) *error = QStringLiteral("no configuration key is set");
    return false;
  }
  QByteArray packed;
  QByteArray xml;
  if (!decryptFromBase64(sealed, keyText, &packed, error)) return false;
  if (!decompressFromBase64(packed, &xml, error, kMaxUnpackedBytes)) return false;
  pugi::xml_document fragment;
  const pugi::xml_parse_result result =
      fragment.load_buffer(xml.constData(), static_cast<size_t>(xml.size()), kParseOptions | pugi::parse_fragment);
  if (!result) {
    if (error) *error = QStringLiteral("decrypted content is not XML: ") + describe(result);
    return false;
  }
  // Copies each child, because the fragment document and its nodes are freed on return.
  for (pugi::xml_node child : fragment.children()) node.append_copy(child);
  return true;
}

}  // namespace qor::config_tree
