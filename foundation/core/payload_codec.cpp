/*
 * Implements compress/decompress and encrypt/decrypt pairs over base64 text, using zlib and
 * libsodium secretbox. The two layers are independent, and callers stack them, for example by
 * encrypting the base64 output of compression. Encryption shares sodiumReady for one-time library
 * start-up and deriveKey for the key. Both encrypting paths lay out bytes as nonce, then MAC, then
 * ciphertext, which is the layout decryptFromBase64 expects.
 */
#include "foundation/core/payload_codec.h"

#include <sodium.h>
#include <zlib.h>

#include <cstring>

namespace qor {
namespace {

bool decodeBase64(const QByteArray& text, QByteArray* bytes) {
  // Surrounding whitespace is trimmed first. Any other non-base64 character makes the decode fail
  // instead of being skipped.
  const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return false;
  *bytes = *result;
  return true;
}

bool sodiumReady() {
  // sodium_init runs once, and the static keeps its first result. A return of 1, meaning the
  // library was already initialised, also counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void deriveKey(const QString& keyText, unsigned char key[crypto_secretbox_KEYBYTES]) {
  const QByteArray k = keyText.toUtf8();
  // The key is the unkeyed generic hash of the UTF-8 key text, sized to the secretbox key, so key
  // texts of any length give a full-length key.
  crypto_generichash(key, crypto_secretbox_KEYBYTES, reinterpret_cast<const unsigned char*>(k.constData()),
                     static_cast<unsigned long long>(k.size()), nullptr, 0);
}

}  // namespace

QByteArray compressToBase64(const QByteArray& plain) {
  // compressBound is the largest size compress2 can produce, so one call never runs out of room.
  // bound is then overwritten with the actual length.
  uLongf bound = compressBound(static_cast<uLong>(plain.size()));
  QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(plain.constData()),
                static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    // Even empty input compresses to a non-empty zlib stream, so an empty return means failure.
    return {};
  }
  out.resize(static_cast<qsizetype>(bound));
  return out.toBase64();
}

bool decompressFromBase64(const QByteArray& text, QByteArray* plain, QString* error, qint64 maxBytes) {
  QByteArray packed;
  if (!decodeBase64(text, &packed)) {
    if (error) *error = QStringLiteral("compressed content is not valid base64 text");
    return false;
  }
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    if (error) *error = QStringLiteral("zlib could not be initialised");
    return false;
  }
  zs.next_in = reinterpret_cast<Bytef*>(packed.data());
  zs.avail_in = static_cast<uInt>(packed.size());
  QByteArray out;
  char chunk[64 * 1024];
  int rc = Z_OK;
  // Inflates in 64 KiB steps so the size limit is checked after each step, and a stream that
  // expands hugely stops soon after passing maxBytes. Bytes after the end of the zlib stream are
  // not examined.
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(chunk, static_cast<qsizetype>(sizeof chunk - zs.avail_out));
    if (out.size() > maxBytes) {
      inflateEnd(&zs);
      if (error) *error = QStringLiteral("compressed content expands beyond %1 bytes").arg(maxBytes);
      return false;
    }
    // Z_OK with no input left and output room unused means inflate ran out of text mid-stream.
    // Turning that into Z_DATA_ERROR makes the message below report damage.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_DATA_ERROR;  // input ended before the stream did
      break;
    }
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    if (error) *error = QStringLiteral("compressed content is damaged (zlib error %1)").arg(rc);
    return false;
  }
  *plain = std::move(out);
  return true;
}

// With libsodium's 24-byte nonce and 16-byte MAC this is 40, so the header constant and the
// library sizes cannot drift apart.
static_assert(kSealRoomBytes == crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);

bool sealInPlace(QByteArray* buffer, const QString& keyText) {
  // A buffer of exactly kSealRoomBytes seals an empty message into a nonce plus a MAC alone.
  if (!sodiumReady() || buffer->size() < kSealRoomBytes) return false;
  unsigned char key[crypto_secretbox_KEYBYTES];
  deriveKey(keyText, key);
  // Layout after sealing: bytes 0-23 hold the nonce, 24-39 the MAC, and 40 onward the ciphertext,
  // which is as long as the plain bytes, so the buffer never changes size. Each call draws a fresh
  // random nonce.
  auto* nonce = reinterpret_cast<unsigned char*>(buffer->data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  // The ciphertext (MAC first) takes the place of the plain bytes; libsodium allows the overlap.
  unsigned char* plain = nonce + kSealRoomBytes;
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain,
                        static_cast<unsigned long long>(buffer->size() - kSealRoomBytes), nonce, key);
  // The derived key is wiped from the stack once it has been used.
  sodium_memzero(key, sizeof key);
  return true;
}

QByteArray encryptToBase64(const QByteArray& plain, const QString& keyText) {
  // The plain bytes are copied behind 40 bytes of room, so this function reuses sealInPlace and
  // its layout.
  QByteArray sealed(kSealRoomBytes + plain.size(), Qt::Uninitialized);
  std::memcpy(sealed.data() + kSealRoomBytes, plain.constData(), static_cast<size_t>(plain.size()));
  if (!sealInPlace(&sealed, keyText)) return {};
  return sealed.toBase64();
}

bool decryptFromBase64(const QByteArray& text, const QString& keyText, QByteArray* plain, QString* error) {
  QByteArray sealed;
  if (!sodiumReady()) {
    if (error) *error = QStringLiteral("libsodium could not be initialised");
    return false;
  }
  if (!decodeBase64(text, &sealed)) {
    if (error) *error = QStringLiteral("encrypted content is not valid base64 text");
    return false;
  }
  // At least nonce plus MAC is needed. The output size below subtracts the MAC, so this check
  // keeps it from going negative; a 40-byte text opens to empty plain bytes.
  if (sealed.size() < static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
    if (error) *error = QStringLiteral("encrypted content is too short");
    return false;
  }
  unsigned char key[crypto_secretbox_KEYBYTES];
  deriveKey(keyText, key);
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  const auto* box = nonce + crypto_secretbox_NONCEBYTES;
  const auto boxLen = static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES);
  QByteArray out(static_cast<qsizetype>(boxLen - crypto_secretbox_MACBYTES), Qt::Uninitialized);
  // The MAC is verified before anything is written to out. A changed byte anywhere, or a different
  // key text, makes rc nonzero.
  const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()), box, boxLen, nonce, key);
  sodium_memzero(key, sizeof key);
  if (rc != 0) {
    if (error) *error = QStringLiteral("encrypted content cannot be decrypted (wrong key or tampered text)");
    return false;
  }
  *plain = std::move(out);
  return true;
}

}  // namespace qor
