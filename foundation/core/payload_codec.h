#pragma once
// Payload codec: the compression and encryption the XML files apply to one element's content.
// Compression: zlib deflate of the bytes, stored as base64 text.
// Encryption: libsodium secretbox (authenticated) with a key derived from the key text by
// crypto_generichash; stored as base64 of nonce + ciphertext. A tampered text or a wrong key
// fails to decrypt; it never yields garbage.
#include <QByteArray>
#include <QString>

namespace qor {

QByteArray compressToBase64(const QByteArray& plain);
// Fails on text that is not base64, a stream that is not zlib, or output beyond maxBytes.
bool decompressFromBase64(const QByteArray& text, QByteArray* plain, QString* error,
                          qint64 maxBytes = qint64(1) << 30);

QByteArray encryptToBase64(const QByteArray& plain, const QString& keyText);
// The same encryption without a second copy of the plain bytes, for large texts: *buffer holds
// kSealRoomBytes bytes of room followed by the plain bytes and is turned, in place, into nonce +
// ciphertext (the bytes encryptToBase64 encodes as base64). False when libsodium cannot start.
constexpr qsizetype kSealRoomBytes = 40;  // crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES
bool sealInPlace(QByteArray* buffer, const QString& keyText);
bool decryptFromBase64(const QByteArray& text, const QString& keyText, QByteArray* plain, QString* error);

}  // namespace qor
