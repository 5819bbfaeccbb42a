/*
 * Chains zlib deflate, base64 and, when encrypting, sealing. write() feeds deflateSome(), which
 * drains deflate's output into compressed_ and turns whole 3-byte groups into base64 once a
 * piece's worth has gathered; handOnText() sends that text to the sink or holds it in sealed_.
 * finish() flushes deflate, encodes the remainder with padding, then seals sealed_ and emits it in
 * base64 pieces.
 */
#include "collector/writer/packed_data_stream.h"

#include <zlib.h>

#include <algorithm>

#include "foundation/core/payload_codec.h"

namespace qor {
namespace {

// Compressed bytes are turned into base64 text in pieces of this size (a multiple of 3, so the
// pieces join into the text of the whole).
constexpr std::size_t kBase64PieceBytes = 3 * 64 * 1024;

}  // namespace

struct PackedDataStream::Deflater {
  z_stream zs{};
  bool ready = false;
  char out[64 * 1024];
};

PackedDataStream::PackedDataStream(bool encrypt, const QString& dataFileKey, Sink sink)
    : encrypt_(encrypt), key_(dataFileKey), sink_(std::move(sink)), zip_(std::make_unique<Deflater>()) {
  // The level compress2() uses, so files read as they always did.
  zip_->ready = deflateInit(&zip_->zs, Z_DEFAULT_COMPRESSION) == Z_OK;
  // A failed init marks the stream failed: later writes are dropped and finish() reports that the
  // data could not be compressed.
  failed_ = !zip_->ready;
  if (encrypt_) sealed_ = QByteArray(kSealRoomBytes, '\0');
}

PackedDataStream::~PackedDataStream() {
  if (zip_->ready) deflateEnd(&zip_->zs);
}

void PackedDataStream::write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  // zlib's input pointer is non-const in its API; deflate only reads through it.
  zip_->zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zip_->zs.avail_in = static_cast<uInt>(bytes.size());
  deflateSome(Z_NO_FLUSH);
}

void PackedDataStream::deflateSome(int flush) {
  z_stream& zs = zip_->zs;
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(zip_->out);
    zs.avail_out = sizeof zip_->out;
    const int rc = deflate(&zs, flush);
    // Z_BUF_ERROR only means no progress was made this round and is not an error by itself.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      failed_ = true;
      return;
    }
    compressed_.append(zip_->out, sizeof zip_->out - zs.avail_out);
    // Without finishing, a part-filled output buffer shows that deflate took all the input; when
    // finishing, the loop goes on until Z_STREAM_END.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : zs.avail_out != 0) break;
    if (flush == Z_FINISH && rc == Z_BUF_ERROR && zs.avail_out != 0) {
      failed_ = true;  // no progress possible
      return;
    }
  }
  if (compressed_.size() >= kBase64PieceBytes) encodeCompressed(false);
}

void PackedDataStream::encodeCompressed(bool last) {
  // Only whole groups of three are encoded unless this is the last call, so no padding falls
  // mid-text: of 196610 bytes, 196608 are encoded and 2 are kept.
  const std::size_t n = last ? compressed_.size() : compressed_.size() / 3 * 3;
  std::size_t done = 0;
  while (done < n) {
    const std::size_t piece = std::min(kBase64PieceBytes, n - done);
    const QByteArray text =
        QByteArray::fromRawData(compressed_.data() + done, static_cast<qsizetype>(piece)).toBase64();
    handOnText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    done += piece;
  }
  compressed_.erase(0, n);
}

void PackedDataStream::handOnText(std::string_view text) {
  if (encrypt_) {
    sealed_.append(text.data(), static_cast<qsizetype>(text.size()));
  } else {
    sink_(text);
  }
}

bool PackedDataStream::finish(QString* error) {
  if (!failed_) {
    zip_->zs.next_in = nullptr;
    zip_->zs.avail_in = 0;
    deflateSome(Z_FINISH);
  }
  if (failed_) {
    *error = QStringLiteral("the data could not be compressed");
    return false;
  }
  encodeCompressed(true);
  if (!encrypt_) return true;
  if (!sealInPlace(&sealed_, key_)) {
    *error = QStringLiteral("the data could not be encrypted");
    return false;
  }
  // The pieces are multiples of three bytes, so the joined base64 equals that of all of sealed_.
  for (qsizetype done = 0; done < sealed_.size(); done += kBase64PieceBytes) {
    const QByteArray text =
        QByteArray::fromRawData(sealed_.constData() + done,
                                std::min<qsizetype>(kBase64PieceBytes, sealed_.size() - done))
            .toBase64();
    sink_(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  }
  // Swapping with an empty array frees the buffer instead of only clearing it.
  QByteArray().swap(sealed_);
  return true;
}

}  // namespace qor
