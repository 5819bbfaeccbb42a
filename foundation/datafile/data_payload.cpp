/*
 * Swaps a data element's child nodes for packed text and back. The children are serialised as raw
 * UTF-8 XML, compressed to base64, optionally encrypted, and stored as the element's text.
 * Unpacking reverses the steps and parses the fragment back in as children, so both sides must use
 * the same encrypt flag and key.
 */
#include "foundation/datafile/data_payload.h"

#include <QByteArray>

#include "foundation/core/payload_codec.h"
#include "foundation/datafile/xml_bytes.h"

namespace qor::datafile {
namespace {

void removeChildren(pugi::xml_node node) {
  while (pugi::xml_node c = node.first_child()) node.remove_child(c);
}

}  // namespace

bool packDataElement(pugi::xml_node data, bool encrypt, const QString& dataFileKey, QString* error) {
  ByteArrayXmlWriter out;
  // Raw printing adds no indentation or line ends, so whitespace inside the fragment survives the
  // round trip.
  for (pugi::xml_node c = data.first_child(); c; c = c.next_sibling()) {
    c.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  }
  QByteArray text = compressToBase64(out.bytes);
  if (text.isEmpty()) {
    *error = QStringLiteral("the data could not be compressed");
    return false;
  }
  if (encrypt) {
    text = encryptToBase64(text, dataFileKey);
    if (text.isEmpty()) {
      *error = QStringLiteral("the data could not be encrypted");
      return false;
    }
  }
  // Children are removed only after both steps succeed, so a failure leaves the element as it was.
  removeChildren(data);
  data.text().set(text.constData());
  return true;
}

bool unpackDataElement(pugi::xml_node data, bool decrypt, const QString& dataFileKey, qint64 maxBytes,
                       QString* error) {
  const char* stored = data.child_value();
  // No copy is made: packed views the element's text node, which is why it is cleared before
  // removeChildren deletes that node.
  QByteArray packed = QByteArray::fromRawData(stored, qsizetype(qstrlen(stored)));
  if (decrypt) {
    QByteArray plain;
    if (!decryptFromBase64(packed, dataFileKey, &plain, error)) return false;
    packed = std::move(plain);
  }
  QByteArray fragment;
  if (!decompressFromBase64(packed, &fragment, error, maxBytes)) return false;
  packed.clear();
  removeChildren(data);
  const pugi::xml_parse_result parsed =
      data.append_buffer(fragment.constData(), static_cast<size_t>(fragment.size()), kReadParseOptions,
                         pugi::encoding_utf8);
  if (!parsed) {
    // A partial parse can leave appended nodes behind, so children are cleared again. The element
    // then holds neither the packed text nor the data.
    removeChildren(data);
    *error = QStringLiteral("the unpacked data is not well-formed XML: %1 at offset %2")
                 .arg(QString::fromUtf8(parsed.description()))
                 .arg(parsed.offset);
    return false;
  }
  return true;
}

}  // namespace qor::datafile
