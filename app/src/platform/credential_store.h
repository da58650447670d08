#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

// The operating system's credential store (Secret Service on Linux, Keychain on macOS): the session token
// and saved-account passwords live here and nowhere else. Without a Secret Service the values are kept in
// memory for the run (one console line says so); they never fall back to a plain file.
class CredentialStore : public QObject {
  Q_OBJECT
 public:
  static CredentialStore &instance();

  // "" when the item is absent.
  QCoro::Task<QString> read(QString key);
  QCoro::Task<bool> contains(QString key);
  QCoro::Task<void> write(QString key, QString value);
  QCoro::Task<void> remove(QString key);

  // True once the run fell back to memory because no Secret Service answered.
  bool inMemory() const;

 private:
  explicit CredentialStore(QObject *parent = nullptr);
  void fallBackToMemory(int error, const QString &reason);
  struct Private;
  Private *d;
};
