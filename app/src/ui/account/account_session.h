#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "api/model.h"

// What the account dialogs need from the rest of the client: the signed-in user, the post-sign-in routine,
// the local half of a sign-out, the saved-account updater, opening a web page. Each is a replaceable
// operation so the dialogs' rules run in tests against stand-ins. The QML side reads the user and reaches
// the UI port (toasts, routes) through this object.
class AccountSession : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The signed-in user's record as a map (toMap keys); empty when signed out.
  Q_PROPERTY(QVariantMap user READ user NOTIFY userChanged)

 public:
  struct Operations {
    std::function<QVariantMap()> currentUser;
    // Stores the token, refetches the user, reloads the nodes and the configuration.
    std::function<QCoro::Task<void>(QString token)> loginSuccInit;
    // After the service ended the session: forget the token, reset the node choice, sign the store out
    // (which stops a running tunnel).
    std::function<QCoro::Task<void>()> signOutLocally;
    // The saved-account updater after an e-mail or password change of the signed-in user.
    std::function<QCoro::Task<void>(std::optional<QString> email, std::optional<QString> password)>
        updateAccount;
    // Refetches the signed-in user's record.
    std::function<QCoro::Task<void>()> refreshUser;
    std::function<void(const QUrl &)> openUrl;
  };

  static AccountSession *instance();
  static AccountSession *create(QQmlEngine *, QJSEngine *);

  // The account dialogs, by the names the flows between them use.
  static void registerDialogs();
  static Operations &operations();
  static void setOperations(Operations ops);

  QVariantMap user() const;
  QString userEmail() const;
  QString userDigitalId() const;

  // POST "/api/login"; the answer's data is the session token.
  QCoro::Task<Model<QString>> signIn(QString account, QString password);
  QCoro::Task<void> loginSuccInit(QString token);
  QCoro::Task<void> signOutLocally();
  QCoro::Task<void> updateAccount(std::optional<QString> email, std::optional<QString> password);
  QCoro::Task<void> refreshUser();
  void openUrl(const QUrl &url);

  // The UI port, for the QML side.
  Q_INVOKABLE void toast(const QString &text);
  Q_INVOKABLE void go(const QString &route);
  Q_INVOKABLE void replace(const QString &route);

  // Opens one of the account dialogs by name ("login", "regist", "switchAccount", "forget", "verify",
  // "retrievePwd", "updatePwd", "bindEmail", "account", "succeed") with its inputs.
  Q_INVOKABLE void openDialog(const QString &name, const QVariantMap &props = {});

  // Tells listeners the user may have changed.
  void notifyUser() { emit userChanged(); }

 signals:
  void userChanged();
  void dialogRequested(const QString &name, const QVariantMap &props);

 private:
  explicit AccountSession(QObject *parent = nullptr) : QObject(parent) {}
};
