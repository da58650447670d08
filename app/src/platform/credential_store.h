#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <optional>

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
  // The item's value, nullopt when it is absent.
  QCoro::Task<std::optional<QString>> lookup(QString key);
  void fallBackToMemory(int error, const QString &reason);
  struct Private;
  Private *d;
};
