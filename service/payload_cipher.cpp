/*
 * Runs AES-128-CTR through OpenSSL's EVP interface, with a new cipher context for every call, so
 * one instance can be shared. The base64 helpers wrap apply: one encodes its output, the other
 * strictly decodes before applying.
 */
#include "payload_cipher.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

PayloadCipher::PayloadCipher(const QByteArray &key16) : m_key(key16) {
  if (m_key.size() != 16) throw std::invalid_argument("payload key must be 16 bytes");
}

QByteArray PayloadCipher::apply(const QByteArray &data) const {
  // Empty input returns empty output without creating a cipher context.
  if (data.isEmpty()) return {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  const auto *key = reinterpret_cast<const unsigned char *>(m_key.constData());
  // The same 16 key bytes serve as both key and initial counter block.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key, key) != 1)
    throw std::runtime_error("cipher initialisation failed");
  QByteArray out(data.size(), Qt::Uninitialized);
  int written = 0;
  if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                        reinterpret_cast<const unsigned char *>(data.constData()), int(data.size())) != 1)
    throw std::runtime_error("cipher failed");
  int tail = 0;
  // CTR mode adds no padding, so tail is 0 here and the output length equals the input length.
  EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &tail);
  out.resize(written + tail);
  return out;
}

QByteArray PayloadCipher::encipherToBase64(const QByteArray &plain) const { return apply(plain).toBase64(); }

std::optional<QByteArray> PayloadCipher::decipherBase64(const QByteArray &base64) const {
  // Surrounding whitespace is trimmed first; any invalid base64 character aborts decoding and
  // yields nullopt.
  const auto decoded = QByteArray::fromBase64Encoding(
      base64.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return apply(*decoded);
}
