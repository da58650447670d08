/*
 * Runs the shared sign-in sequence and keeps the remembered accounts in step with account changes.
 * loginSuccInit awaits each step in turn, so the node list and the configuration load only after
 * the user provider has the new token. updateAccount reads the remembered accounts from
 * preferences as a JSON array and edits the signed-in user's entry. It stores a new password in
 * the credential store under an item named by the digital ID, then writes the array back.
 */
#include "utils/login_succ.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <stdexcept>

#include "platform/credential_store.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "store/app_config.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"

QCoro::Task<void> loginSuccInit(QString token) {
  const std::optional<QString> newToken = token;
  co_await UserInfoProvider::instance()->reset(newToken);
  co_await NodeProvider::instance()->setNodeList(true);
  co_await getConfig();
}

// The item name is the digital ID itself.
QString savedAccountPasswordItem(const QString &digitalId) { return digitalId; }

QCoro::Task<void> updateAccount(std::optional<QString> email, std::optional<QString> password) {
  const QString key = QStringLiteral("rememberAccounts");
  QJsonArray accounts;
  QString passwordItem;
  try {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        Preferences::instance().getString(key, QStringLiteral("[]")).toUtf8(), &error);
    // On a parse error or a missing entry the catch logs and returns, and neither store is
    // written.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
      throw std::runtime_error("the saved accounts are not a JSON array");
    }
    accounts = doc.array();
    // With neither argument the array is written back unchanged, in compact form.
    if (email || password) {
      const QString digitalId = UserInfoProvider::instance()->userInfo().digitalId;
      int index = -1;
      for (int i = 0; i < accounts.size(); ++i) {
        if (accounts[i].toObject().value(QStringLiteral("digitalId")).toString() == digitalId) {
          index = i;
          break;
        }
      }
      if (index < 0) throw std::runtime_error("no saved account for the signed-in user");
      if (email) {
        QJsonObject entry = accounts[index].toObject();
        entry.insert(QStringLiteral("email"), *email);
        accounts[index] = entry;
      }
      if (password) passwordItem = savedAccountPasswordItem(digitalId);
    }
  } catch (const std::exception &e) {
    Log::console(QStringLiteral("Error parsing stored data: ") + QString::fromUtf8(e.what()));
    co_return;
  }
  // The password is written before the preferences.
  if (password) co_await CredentialStore::instance().write(passwordItem, *password);
  Preferences::instance().setString(
      key, QString::fromUtf8(QJsonDocument(accounts).toJson(QJsonDocument::Compact)));
}
