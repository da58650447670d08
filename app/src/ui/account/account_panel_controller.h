#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The account panel: the public IP check page and signing out.
class AccountPanelController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString ipUrl READ ipUrl NOTIFY changed)

 public:
  explicit AccountPanelController(QObject *parent = nullptr) : QObject(parent) {}

  QString ipUrl() const { return m_ipUrl; }

  // Fetches the check page's address.
  Q_INVOKABLE void open();
  // Opens the check page in the browser, asking for its address once more when it is still unknown.
  Q_INVOKABLE void openIp();
  Q_INVOKABLE void signOut();

  QCoro::Task<void> getIpAddress();
  QCoro::Task<void> openIpTask();
  QCoro::Task<void> signOutTask();

 signals:
  void changed();
  // Signed out: the panel closes.
  void finished();

 private:
  QString m_ipUrl;
};
