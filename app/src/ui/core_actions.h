#pragma once

#include <qcoro/qcoroqmltask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// The operations screens call, for QML: each returns a task whose then() runs when it ends.
//   CoreActions.connectV(UserInfoProvider.userInfo.vipType, false)
//   CoreActions.isLogin(true).then(function(signedIn) { ... })
class CoreActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static CoreActions *instance();
  static CoreActions *create(QQmlEngine *, QJSEngine *);

  Q_INVOKABLE QCoro::QmlTask isLogin(bool replace = false);
  Q_INVOKABLE QCoro::QmlTask checkToken(const QString &path, const QString &type = QStringLiteral("push"));
  Q_INVOKABLE QCoro::QmlTask connectV(int vipType, bool isRefresh = false);
  Q_INVOKABLE QCoro::QmlTask stopLink();
  Q_INVOKABLE QCoro::QmlTask loginSuccInit(const QString &token);
  // `email` and `password` left undefined are not changed.
  Q_INVOKABLE QCoro::QmlTask updateAccount(const QVariant &email = {}, const QVariant &password = {});
  Q_INVOKABLE QCoro::QmlTask getConfig();

 private:
  explicit CoreActions(QObject *parent = nullptr) : QObject(parent) {}
};
