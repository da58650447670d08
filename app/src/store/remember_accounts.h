#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// The saved accounts: a JSON array under the preferences key "rememberAccounts" whose entries are the user
// record's toMap keys (without "password") plus "acc", the account text typed at sign-in. The first entry is
// the one offered for sign-in. Passwords never enter the list: each lives in the credential store as one item
// per account, found by the entry's "digitalId". Neither the list nor a password is ever logged.
class RememberAccounts {
 public:
  using Entries = QList<QVariantMap>;

  struct ReadResult {
    Entries entries;
    QString error;  // empty when the stored text was readable (or absent)
  };

  static constexpr const char *kKey = "rememberAccounts";

  // Absent counts as an empty list; text that is not a JSON array of objects gives an error and no entries.
  static ReadResult read();
  static void write(const Entries &entries);

  // The entry saved for a user record (its toMap) under the account text `acc`.
  static QVariantMap entryFor(const QString &acc, const QVariantMap &userMap);
  // The first entry's account text, whatever type it was stored as ("" when missing).
  static QString accountText(const QVariantMap &entry);

  // After a sign-in with "remember" ticked: an account not yet saved (no entry whose "email" or "digitalId"
  // is the typed text) goes to the end; a saved one moves to the front, now under the typed text.
  static Entries afterSignIn(Entries entries, const QString &typed, const QVariantMap &userMap);
  // After a sign-in with "remember" unticked: drops every entry saved under exactly the typed text. Returns
  // the digital IDs whose password items no remaining entry uses any more.
  static QStringList forget(Entries &entries, const QString &typed);
  // After switching to the saved account `digitalId`: its entry, rebuilt from the new record under its
  // digital ID, goes to the front (unless the record has no digital ID).
  static Entries afterSwitch(Entries entries, const QString &digitalId, const QVariantMap &userMap);

  // Password items. "" when an account has none.
  static QCoro::Task<QString> password(QString digitalId);
  static QCoro::Task<void> setPassword(QString digitalId, QString password);
  static QCoro::Task<void> removePassword(QString digitalId);
  static QString credentialKey(const QString &digitalId);

  // Where the password items go; the operating system's credential store unless a test puts a stand-in.
  struct Vault {
    std::function<QCoro::Task<QString>(QString key)> read;
    std::function<QCoro::Task<void>(QString key, QString value)> write;
    std::function<QCoro::Task<void>(QString key)> remove;
  };
  static Vault &vault();
  static void setVault(Vault vault);
};
