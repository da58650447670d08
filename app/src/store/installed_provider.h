#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>

// Reads the "installed" mark; nothing in the client writes it.
class InstalledProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString installed READ installed NOTIFY changed)

 public:
  static InstalledProvider *instance();
  static InstalledProvider *create(QQmlEngine *, QJSEngine *);

  QCoro::Task<void> init();
  QString installed() const { return m_installed; }

 signals:
  void changed();

 private:
  explicit InstalledProvider(QObject *parent = nullptr) : QObject(parent) {}
  QString m_installed;
};
