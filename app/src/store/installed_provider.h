#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>

// Reads the "installed" mark; nothing in the client writes it.
class InstalledProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString installed READ installed NOTIFY changed)

 public:
  static InstalledProvider *instance();

  QCoro::Task<void> init();
  QString installed() const { return m_installed; }

 signals:
  void changed();

 private:
  explicit InstalledProvider(QObject *parent = nullptr) : QObject(parent) {}
  QString m_installed;
};
