#pragma once

#include <QByteArray>
#include <optional>

// The payload cipher both peers share: AES-128-CTR whose key and initial counter block are the same 16 bytes
// of the deployment's payload key. Every message starts again from the initial block, so enciphering is
// stateless.
class PayloadCipher {
 public:
  explicit PayloadCipher(const QByteArray &key16);

  // Cipher bytes (same length as the input) of plain bytes; the operation is its own inverse.
  QByteArray apply(const QByteArray &data) const;
  // Base64 text (standard alphabet, padded) of the enciphered bytes.
  QByteArray encipherToBase64(const QByteArray &plain) const;
  // Plain bytes of a base64 cipher text; nothing when the text is not valid base64.
  std::optional<QByteArray> decipherBase64(const QByteArray &base64) const;

 private:
  QByteArray m_key;
};
