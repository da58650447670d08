/*
 * Exposes the sign-in, token, connection, account and configuration operations to QML as one
 * shared object. Each method forwards to the free function of the same name and returns its task,
 * so a screen can chain then(). create() registers QCoro's QML task types once, before the
 * instance is first handed out.
 */
#include "ui/core_actions.h"

#include <qcoro/qcoroqml.h>

#include "store/app_config.h"
#include "utils/check_token.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"

namespace {
// Turns a JavaScript undefined or null argument into an empty optional, so updateAccount can tell
// a field left out from an empty string; any other value is converted to text.
std::optional<QString> given(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toString();
}
}  // namespace

CoreActions *CoreActions::instance() {
  static CoreActions *actions = new CoreActions();
  return actions;
}

CoreActions *CoreActions::create(QQmlEngine *, QJSEngine *) {
  // A function-local static is initialized once, so the registration runs only on the first
  // create().
  static const bool registered = [] {
    QCoro::Qml::registerTypes();
    return true;
  }();
  Q_UNUSED(registered);
  // C++ ownership keeps the QML engine from deleting the shared object that instance() goes on
  // returning.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

QCoro::QmlTask CoreActions::isLogin(bool replace) { return ::isLogin(replace); }
QCoro::QmlTask CoreActions::checkToken(const QString &path, const QString &type) {
  return ::checkToken(path, type);
}
QCoro::QmlTask CoreActions::connectV(int vipType, bool isRefresh) { return ::connectV(vipType, isRefresh); }
QCoro::QmlTask CoreActions::stopLink() { return ::stopLink(); }
QCoro::QmlTask CoreActions::loginSuccInit(const QString &token) { return ::loginSuccInit(token); }
QCoro::QmlTask CoreActions::updateAccount(const QVariant &email, const QVariant &password) {
  return ::updateAccount(given(email), given(password));
}
QCoro::QmlTask CoreActions::getConfig() { return ::getConfig(); }
