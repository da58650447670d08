/*
 * Keeps the remembered-account list as JSON text in preferences and each password as an item in a
 * replaceable vault. read and write convert between that text and a list of variant maps.
 * afterSignIn, forget and afterSwitch only edit a list passed in, and the caller saves the result
 * with write. Entries are matched by comparing the text of "email", "digitalId" or "acc" through
 * textOf. The password calls go through the static vault, keyed by the digital ID; they default to
 * the credential store until setVault replaces them.
 */
#include "store/remember_accounts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>

#include "platform/credential_store.h"
#include "platform/preferences.h"

namespace {
// "digitalId" links an entry to its password item, "email" and "digitalId" are the forms a typed
// account can match, and "acc" holds the text the user typed.
const QString kDigitalId = QStringLiteral("digitalId");
const QString kEmail = QStringLiteral("email");
const QString kAcc = QStringLiteral("acc");

// A missing key and a JSON null both read as "", and other values are compared as text whatever
// type the JSON held; for example the number 42 compares equal to "42".
QString textOf(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return {};
  return v.toString();
}

// Read and write pass straight to the credential store. Remove checks first, so removing an item
// that does not exist does nothing.
RememberAccounts::Vault credentialStoreVault() {
  return {
      [](QString key) { return CredentialStore::instance().read(key); },
      [](QString key, QString value) { return CredentialStore::instance().write(key, value); },
      [](QString key) -> QCoro::Task<void> {
        CredentialStore &store = CredentialStore::instance();
        if (co_await store.contains(key)) co_await store.remove(key);
      },
  };
}
}  // namespace

// Built on first use. setVault assigns into this same object, so every later password call uses
// the replacement.
RememberAccounts::Vault &RememberAccounts::vault() {
  static Vault v = credentialStoreVault();
  return v;
}

void RememberAccounts::setVault(Vault v) { vault() = std::move(v); }

// Entries are collected in a local list and assigned only at the end. Bad JSON, a non-array, or
// any one non-object entry therefore gives an error and no entries. For example, [{"acc":"a"},3]
// gives "an entry is not an object". A missing key reads as "[]" and gives an empty list with no
// error.
RememberAccounts::ReadResult RememberAccounts::read() {
  ReadResult result;
  const QString text = Preferences::instance().getString(QString::fromLatin1(kKey), QStringLiteral("[]"));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) {
    result.error = error.errorString();
    return result;
  }
  if (!doc.isArray()) {
    result.error = QStringLiteral("not a list");
    return result;
  }
  Entries entries;
  for (const QJsonValue &v : doc.array()) {
    if (!v.isObject()) {
      result.error = QStringLiteral("an entry is not an object");
      return result;
    }
    entries << v.toObject().toVariantMap();
  }
  result.entries = entries;
  return result;
}

// Replaces the whole stored text with compact JSON in list order, so the first entry stays the one
// offered.
void RememberAccounts::write(const Entries &entries) {
  QJsonArray array;
  for (const QVariantMap &entry : entries) array.append(QJsonObject::fromVariantMap(entry));
  Preferences::instance().setString(QString::fromLatin1(kKey),
                                    QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

// "password" is removed so it never reaches preferences. "acc" overrides any "acc" already present
// in the record.
QVariantMap RememberAccounts::entryFor(const QString &acc, const QVariantMap &userMap) {
  QVariantMap entry = userMap;
  entry.remove(QStringLiteral("password"));
  entry.insert(kAcc, acc);
  return entry;
}

QString RememberAccounts::accountText(const QVariantMap &entry) { return textOf(entry.value(kAcc)); }

// Only the first matching entry moves; any later entry that also matches stays where it is.
// Example: [A with email "x", B with digitalId "7"] and typed "7" gives [B rebuilt with acc "7",
// A].
RememberAccounts::Entries RememberAccounts::afterSignIn(Entries entries, const QString &typed,
                                                        const QVariantMap &userMap) {
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QVariantMap &e = entries[i];
    if (textOf(e.value(kEmail)) == typed || textOf(e.value(kDigitalId)) == typed) {
      entries.removeAt(i);
      entries.prepend(entryFor(typed, userMap));
      return entries;
    }
  }
  entries.append(entryFor(typed, userMap));
  return entries;
}

// Walks backwards so removeAt does not shift entries not yet visited. Only "acc" is compared,
// exactly. Example: [acc "x@y" with id 7, acc "7" with id 7], forget "x@y" drops id 7. The
// remaining entry still uses id 7, so nothing is orphaned.
QStringList RememberAccounts::forget(Entries &entries, const QString &typed) {
  QStringList dropped;
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    if (textOf(entries[i].value(kAcc)) == typed) {
      const QString id = textOf(entries[i].value(kDigitalId));
      if (!id.isEmpty() && !dropped.contains(id)) dropped << id;
      entries.removeAt(i);
    }
  }
  // An entry of the same account saved under its other form keeps its password.
  QStringList orphaned;
  for (const QString &id : dropped) {
    const bool stillUsed = std::any_of(entries.cbegin(), entries.cend(), [&](const QVariantMap &e) {
      return textOf(e.value(kDigitalId)) == id;
    });
    if (!stillUsed) orphaned << id;
  }
  return orphaned;
}

// Only the first entry with this digital ID is removed. The new entry's own "digitalId" comes from
// userMap, not from the argument. If the record has none, nothing is prepended and the list ends
// one shorter.
RememberAccounts::Entries RememberAccounts::afterSwitch(Entries entries, const QString &digitalId,
                                                        const QVariantMap &userMap) {
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (textOf(entries[i].value(kDigitalId)) == digitalId) {
      entries.removeAt(i);
      break;
    }
  }
  const QVariantMap entry = entryFor(digitalId, userMap);
  if (!textOf(entry.value(kDigitalId)).isEmpty()) entries.prepend(entry);
  return entries;
}

QString RememberAccounts::credentialKey(const QString &digitalId) {
  // One item per account, named by its digital ID, as the saved-account updater expects.
  return digitalId;
}

// An empty digital ID returns "" without asking the vault; setPassword and removePassword likewise
// do nothing for it.
QCoro::Task<QString> RememberAccounts::password(QString digitalId) {
  if (digitalId.isEmpty()) co_return QString();
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  auto request = vault().read(credentialKey(digitalId));
  co_return co_await request;
}

QCoro::Task<void> RememberAccounts::setPassword(QString digitalId, QString password) {
  if (digitalId.isEmpty()) co_return;
  auto request = vault().write(credentialKey(digitalId), password);
  co_await request;
}

QCoro::Task<void> RememberAccounts::removePassword(QString digitalId) {
  if (digitalId.isEmpty()) co_return;
  auto request = vault().remove(credentialKey(digitalId));
  co_await request;
}
