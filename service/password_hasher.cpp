/*
 * Derives password hashes with OpenSSL's PBKDF2-HMAC-SHA256 using a fresh random salt, and checks
 * a password against a stored hash by rebuilding it with the stored salt and iteration count. It
 * also makes tokens, token digests and numeric codes from Qt's system random generator.
 */
#include "password_hasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <stdexcept>

namespace {
constexpr int kIterations = 120000;
constexpr int kHashBytes = 32;

// Always yields kHashBytes (32) bytes; if OpenSSL reports failure it throws instead of returning
// an unfilled buffer.
QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations) {
  QByteArray out(kHashBytes, Qt::Uninitialized);
  if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                        reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                        iterations, EVP_sha256(), kHashBytes,
                        reinterpret_cast<unsigned char *>(out.data())) != 1)
    throw std::runtime_error("key derivation failed");
  return out;
}
}  // namespace

QString PasswordHasher::hash(const QString &password) {
  // A new 16-byte salt for each call, so the same password hashes to a different string each time.
  const QByteArray salt = randomBytes(16);
  const QByteArray derived = derive(password.toUtf8(), salt, kIterations);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derived.toBase64()));
}

bool PasswordHasher::verify(const QString &password, const QString &stored) {
  const QStringList parts = stored.split(u'$');
  // Malformed strings return false rather than throwing: exactly four "$"-separated parts with the
  // scheme tag first.
  if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  // The count comes from the stored string, so hashes made with another count still verify; it
  // must lie between 1 and 10,000,000.
  if (!ok || iterations < 1 || iterations > 10000000) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  // The hash must decode to exactly 32 bytes; the salt length is not checked.
  if (expected.size() != kHashBytes) return false;
  const QByteArray derived = derive(password.toUtf8(), salt, iterations);
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  return CRYPTO_memcmp(derived.constData(), expected.constData(), kHashBytes) == 0;
}

QByteArray PasswordHasher::randomBytes(int count) {
  QByteArray out(count, Qt::Uninitialized);
  auto *gen = QRandomGenerator::system();
  for (int i = 0; i < count; ++i) out[i] = char(gen->bounded(256));
  return out;
}

QString PasswordHasher::newToken() { return QString::fromLatin1(randomBytes(32).toHex()); }

QString PasswordHasher::tokenDigest(const QString &token) {
  return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString PasswordHasher::randomDigits(int count) {
  QString out;
  // Each digit is drawn separately and leading zeros stay, so count 6 can give "042917".
  for (int i = 0; i < count; ++i) out += QChar(u'0' + QRandomGenerator::system()->bounded(10));
  return out;
}
