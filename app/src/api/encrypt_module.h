#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The payload cipher shared with the service: AES-128 in counter mode, no padding, with the deployment's
// 16-byte payload key as both the key and the initial counter block; cipher text travels as base64.
// Every message starts again from the initial counter block.
class EncryptModule {
 public:
  // UTF-8 bytes of `plain`, enciphered, as standard base64 with "=" padding.
  static QString encrypt(const QString &plain);
  // base64 text back to plain text; malformed UTF-8 becomes U+FFFD. "" on any error (invalid base64 above
  // all).
  static QString decrypt(const QString &cipher);

  // The same two directions with another 16-byte key (key and initial counter block alike).
  static QString encryptWith(const QByteArray &key, const QString &plain);
  static QString decryptWith(const QByteArray &key, const QString &cipher);

  // AES-128-CTR over `data`: the counter block starts at `iv` and advances as one 128-bit big-endian number.
  // Enciphering and deciphering are the same operation. std::nullopt when the key or block is not 16 bytes
  // or the cipher library fails.
  static std::optional<QByteArray> ctr(const QByteArray &key, const QByteArray &iv, const QByteArray &data);
};
