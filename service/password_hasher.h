#pragma once

#include <QByteArray>
#include <QString>

// Salted PBKDF2-HMAC-SHA256 password hashes, stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64
// parts), plus the random values the service hands out (tokens, codes, names).
class PasswordHasher {
 public:
  static QString hash(const QString &password);
  static bool verify(const QString &password, const QString &stored);

  static QByteArray randomBytes(int count);
  // 64 hex characters from 32 random bytes.
  static QString newToken();
  // What the database keeps of a token: its SHA-256, so a copied database cannot be replayed as sessions.
  static QString tokenDigest(const QString &token);
  static QString randomDigits(int count);
};
