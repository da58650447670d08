#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One running instance per user session: a lock file in the runtime directory says who runs; a later
// start hands "show the window" to it over a local socket beside the lock, and quits.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: file name stem in the runtime directory ($XDG_RUNTIME_DIR).
  explicit SingleInstance(const QString &name, QObject *parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first instance (it then listens for later starts). False when another
  // instance runs; that one has been asked to show its window.
  bool acquire();

  QString lockPath() const { return m_base + QStringLiteral(".lock"); }
  QString socketPath() const { return m_base + QStringLiteral(".sock"); }

 signals:
  // A later start asked this instance to show its window.
  void showRequested();

 private:
  void notifyRunning();

  QString m_base;
  std::unique_ptr<QLockFile> m_lock;
  QLocalServer m_server;
};
