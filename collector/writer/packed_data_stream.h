#pragma once
// PackedDataStream: the text that stands for a packed data section (compressed, or compressed
// and encrypted), made while the section's bytes come, so no copy of the whole section is held.
// The bytes are deflated (zlib) as they arrive and the compressed bytes become base64 text at
// once. Compressed only, that text is handed on as it grows. Encrypted, it is kept (about 4/3 of
// the compressed size) and at the end sealed in place with the data-file key, and the sealed
// bytes are handed on as base64. The result is what decompressFromBase64 / decryptFromBase64
// (payload_codec.h) read back.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qor {

class PackedDataStream {
 public:
  using Sink = std::function<void(std::string_view text)>;
  // dataFileKey is used only when encrypting.
  PackedDataStream(bool encrypt, const QString& dataFileKey, Sink sink);
  ~PackedDataStream();
  PackedDataStream(const PackedDataStream&) = delete;
  PackedDataStream& operator=(const PackedDataStream&) = delete;

  // Bytes of the section (in their raw layout).
  void write(std::string_view bytes);
  // Ends the stream and hands on the rest of the text; false with the reason when the data
  // could not be compressed or encrypted (then what was handed on is not usable).
  bool finish(QString* error);

 private:
  struct Deflater;
  void deflateSome(int flush);
  void encodeCompressed(bool last);
  void handOnText(std::string_view text);

  bool encrypt_;
  QString key_;
  Sink sink_;
  std::unique_ptr<Deflater> zip_;
  bool failed_ = false;
  std::string compressed_;  // compressed bytes not yet turned into base64 text
  std::string base64_;      // scratch for one piece of base64 text
  QByteArray sealed_;       // encrypting: room for the seal, then the base64 text
};

}  // namespace qor
