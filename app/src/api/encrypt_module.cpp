/*
 * Runs AES-128-CTR through OpenSSL's EVP interface and wraps it as base64 text in both directions.
 * encrypt and decrypt use the deployment's payload key. The With variants take any key. Each
 * direction passes its key to ctr twice, as the key and as the initial counter block.
 */
#include "api/encrypt_module.h"

#include <deployment.h>
#include <openssl/evp.h>

#include <QByteArrayView>
#include <memory>

namespace {
// Copies exactly 16 bytes from kPayloadKey, so that constant must hold at least 16.
QByteArray payloadKey() { return QByteArray(deployment::kPayloadKey, 16); }
}  // namespace

std::optional<QByteArray> EncryptModule::ctr(const QByteArray &key, const QByteArray &iv,
                                             const QByteArray &data) {
  // AES-128 needs 16 bytes for both inputs; for example, a 15-byte key returns nullopt before any
  // cipher context is created.
  if (key.size() != 16 || iv.size() != 16) return std::nullopt;
  // The unique_ptr frees the context on every return path, the early failures included.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
  const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, k, v) != 1) return std::nullopt;
  // CTR output is exactly as long as its input, so the buffer is sized to the data. It is left
  // uninitialized because the cipher writes every byte.
  QByteArray out(data.size(), Qt::Uninitialized);
  int written = 0;
  // Empty input skips the update call; written stays 0 and the result is an empty array.
  if (!data.isEmpty()) {
    if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                          reinterpret_cast<const unsigned char *>(data.constData()),
                          static_cast<int>(data.size())) != 1) {
      return std::nullopt;
    }
  }
  int tail = 0;
  // A stream mode: the final call adds nothing, but it is the library's place to report an error.
  if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail) != 1) {
    return std::nullopt;
  }
  // Trims to the bytes the library reported; for 20 input bytes, written is 20 and tail is 0, so
  // the size stays 20.
  out.resize(written + tail);
  return out;
}

QString EncryptModule::encryptWith(const QByteArray &key, const QString &plain) {
  // The text is converted to UTF-8 before enciphering; any cipher failure becomes an empty string
  // instead of an error.
  const std::optional<QByteArray> bytes = ctr(key, key, plain.toUtf8());
  if (!bytes) return {};
  return QString::fromLatin1(bytes->toBase64());
}

QString EncryptModule::decryptWith(const QByteArray &key, const QString &cipher) {
  // Anything outside Latin-1 cannot be base64; let the strict decoder refuse it rather than map it to '?'.
  for (const QChar c : cipher) {
    if (c.unicode() > 0x7f) return {};
  }
  // AbortOnBase64DecodingErrors makes a stray character fail the whole decode instead of being
  // skipped.
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(cipher.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return {};
  // The same ctr call deciphers, because CTR XORs the same key stream over the data in both
  // directions.
  const std::optional<QByteArray> bytes = ctr(key, key, decoded.decoded);
  if (!bytes) return {};
  return QString::fromUtf8(*bytes);
}

// Both directions build the key again from the deployment constant on each call.
QString EncryptModule::encrypt(const QString &plain) { return encryptWith(payloadKey(), plain); }

QString EncryptModule::decrypt(const QString &cipher) { return decryptWith(payloadKey(), cipher); }
