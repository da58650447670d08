#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running instance per user: a lock file in the runtime directory says who runs, and a local socket
// beside it carries a later start's message to the running instance.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString &name, QObject *parent = nullptr);
  ~SingleInstance() override;

  // True: this process is the only instance and now listens for later starts. False: another instance
  // runs; it has been handed `message` (when it still answers), and this process should end.
  bool acquire(const QByteArray &message);

  // Where the lock and socket live: the runtime folder, else a 0700 folder of this user's own
  // (<temp>/brevane-<uid>, or under the cache when that name is taken); empty when there is none.
  static QString lockFolder();

 signals:
  void messageReceived(const QByteArray &message);

 private:
  QString m_name;
  std::unique_ptr<QLockFile> m_lock;
  QLocalServer *m_server = nullptr;
};
