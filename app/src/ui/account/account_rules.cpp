/*
 * Each rule returns an Error value, and None means the text passes.
 */
#include "ui/account/account_rules.h"

#include <QRegularExpression>

AccountRules::Error AccountRules::email(const QString &text, EmailForm form) {
  // Empty text picks its message by form: Registration gives EmailEmpty, Verification gives
  // EmailAddressEmpty.
  if (text.isEmpty()) return form == Registration ? EmailEmpty : EmailAddressEmpty;
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9._%-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,4}")));
  return pattern.match(text).hasMatch() ? None : EmailInvalid;
}

AccountRules::Error AccountRules::password(const QString &text) {
  if (text.isEmpty()) return PasswordEmpty;
  // Anchored at the very end ("$" would accept a trailing line break); "." never matches a line break.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(".{8,12}")));
  // Accepts 8 to 12 characters: "abcdefgh" passes, while a 13-character text gives
  // PasswordInvalid.
  return pattern.match(text).hasMatch() ? None : PasswordInvalid;
}

AccountRules::Error AccountRules::required(const QString &text, Error whenEmpty) {
  return text.isEmpty() ? whenEmpty : None;
}
