/*
 * Tests the two pairs in the payload codec: compression to Base64 and back, and encryption with a
 * text key to Base64 and back. Each decode returns whether it succeeded and, on failure, puts a
 * reason into the error text.
 */
#include "foundation/core/payload_codec.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(PayloadCodecTest, CompressionRoundTripsAnyBytes) {
  for (const QByteArray& plain : {QByteArray(), QByteArray("<a>x &amp; y</a>"), QByteArray(100000, 'z'),
                                  QByteArray::fromHex("00ff10ee")}) {
    QByteArray back;
    QString error;
    ASSERT_TRUE(decompressFromBase64(compressToBase64(plain), &back, &error)) << error.toStdString();
    EXPECT_EQ(back, plain);
  }
}

// The fourth argument caps the decompressed size. 5000 bytes of 'q' exceed a limit of 100, so an
// intact payload still fails.
TEST(PayloadCodecTest, DamagedCompressedTextFailsWithAReason) {
  const QByteArray good = compressToBase64(QByteArray(5000, 'q'));
  struct Case {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"not base64", QByteArray("@@@not base64@@@")},
      {"not zlib", QByteArray("aGVsbG8gd29ybGQ=")},
      {"truncated", good.left(good.size() / 2)},
  };
  for (const auto& c : cases) {
    QByteArray out;
    QString error;
    EXPECT_FALSE(decompressFromBase64(c.text, &out, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
  }
  QByteArray out;
  QString error;
  EXPECT_FALSE(decompressFromBase64(good, &out, &error, 100)) << "expansion limit";
}

// Decryption fails for a key differing in one character, for a sealed text with one bit flipped in
// its last byte, and for input too short to be a sealed payload.
TEST(PayloadCodecTest, EncryptionNeedsTheSameKeyAndDetectsTampering) {
  const QByteArray plain("<OPTIONS><LOG_VERBOSITY>2</LOG_VERBOSITY></OPTIONS>");
  const QByteArray sealed = encryptToBase64(plain, QStringLiteral("0123456789"));
  QByteArray back;
  QString error;
  ASSERT_TRUE(decryptFromBase64(sealed, QStringLiteral("0123456789"), &back, &error));
  EXPECT_EQ(back, plain);
  EXPECT_FALSE(decryptFromBase64(sealed, QStringLiteral("0123456780"), &back, &error));
  QByteArray raw = QByteArray::fromBase64(sealed);
  raw[raw.size() - 1] = static_cast<char>(raw[raw.size() - 1] ^ 1);
  EXPECT_FALSE(decryptFromBase64(raw.toBase64(), QStringLiteral("0123456789"), &back, &error));
  EXPECT_FALSE(decryptFromBase64("short", QStringLiteral("0123456789"), &back, &error));
}

}  // namespace
}  // namespace qor
