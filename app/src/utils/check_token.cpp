/*
 * Reads the stored token from the credential store to decide whether a session exists; without
 * one, both coroutines send the user to sign in through the UI port.
 */
#include "utils/check_token.h"

#include "envs/envs.h"
#include "platform/credential_store.h"
#include "utils/ui_port.h"

namespace {
// Both entry points share this branch, so the dialog-or-route choice is made in one place.
void askToSignIn() {
  const QString platform = Envs::platform();
  if (platform == QLatin1String("3") || platform == QLatin1String("4")) {
    UiPort::instance()->openLogin();
  } else {
    UiPort::instance()->push(QStringLiteral("/unsigned"));
  }
}
}  // namespace

QCoro::Task<bool> isLogin(bool replace) {
  const QString token = co_await CredentialStore::instance().read(QStringLiteral("token"));
  if (!token.isEmpty()) co_return true;
  if (replace) askToSignIn();
  co_return false;
}

QCoro::Task<void> checkToken(QString path, QString type) {
  const QString token = co_await CredentialStore::instance().read(QStringLiteral("token"));
  if (token.isEmpty()) {
    askToSignIn();
    co_return;
  }
  if (type == QLatin1String("push")) {
    UiPort::instance()->push(path);
  } else if (type == QLatin1String("replace")) {
    UiPort::instance()->replace(path);
  }
}
