#include "platform/credential_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <memory>

#include "platform/log.h"

namespace {
// The item names are the keys ("token", saved-account entries); they are filed under the application's
// name ("brevaneVPN"), so programs that share one keyring (the test executables do) never see each
// other's items.
QString serviceName() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("brevaneVPN") : name;
}

// Starts a job and waits for its end. The job is started before anyone listens, which is safe: the
// keychain library always reports the end from a later turn of the event loop.
QCoro::Task<void> run(QKeychain::Job *job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);  // never a plain file
  job->start();
  co_await qCoro(job, &QKeychain::Job::finished);
}
}  // namespace

// A read of the keyring under way, which reads of the same item that begin before it ends share: every
// request reads the token, the keychain library runs its jobs one at a time (a few ms each over D-Bus), and
// at start-up half a dozen requests asked at once each waited for the reads queued before theirs.
struct PendingRead {
  std::shared_ptr<QKeychain::ReadPasswordJob> job;
  quint64 generation = 0;
  bool done = false;
};

struct CredentialStore::Private {
  bool inMemory = false;
  QHash<QString, QString> memory;
  QHash<QString, std::shared_ptr<PendingRead>> reads;
  // Bumped when a write or removal of the item begins: a read that begins after it never shares a read
  // that began before it, so a change made here applies to the next read.
  QHash<QString, quint64> generation;
};

CredentialStore &CredentialStore::instance() {
  static CredentialStore *store = new CredentialStore();
  return *store;
}

CredentialStore::CredentialStore(QObject *parent) : QObject(parent), d(new Private) {}

bool CredentialStore::inMemory() const { return d->inMemory; }

void CredentialStore::fallBackToMemory(int error, const QString &reason) {
  if (d->inMemory) return;
  d->inMemory = true;
  // The reason comes from the keychain library and never holds the item's value.
  Log::console(QStringLiteral("Credential store: no Secret Service (%1: %2); credentials are kept in memory "
                              "for this run only")
                   .arg(error)
                   .arg(reason));
}

QCoro::Task<QString> CredentialStore::read(QString key) {
  if (!d->inMemory) {
    const quint64 generation = d->generation.value(key);
    std::shared_ptr<PendingRead> pending = d->reads.value(key);
    if (pending && !pending->done && pending->generation == generation) {
      QKeychain::ReadPasswordJob *shared = pending->job.get();
      co_await qCoro(shared, &QKeychain::Job::finished);
    } else {
      pending = std::make_shared<PendingRead>();
      // Deleted from the event loop: the last reader may resume inside the job's own finished signal.
      pending->job = std::shared_ptr<QKeychain::ReadPasswordJob>(new QKeychain::ReadPasswordJob(serviceName()),
                                                                 [](QObject *job) { job->deleteLater(); });
      pending->job->setKey(key);
      pending->generation = generation;
      d->reads.insert(key, pending);
      co_await run(pending->job.get());
      pending->done = true;
      if (d->reads.value(key) == pending) d->reads.remove(key);
    }
    const QKeychain::ReadPasswordJob *job = pending->job.get();
    switch (job->error()) {
      case QKeychain::NoError:
        co_return job->textData();
      case QKeychain::EntryNotFound:
        co_return QString();
      default:
        fallBackToMemory(job->error(), job->errorString());
    }
  }
  co_return d->memory.value(key);
}

QCoro::Task<bool> CredentialStore::contains(QString key) {
  if (!d->inMemory) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    switch (job->error()) {
      case QKeychain::NoError:
        co_return true;
      case QKeychain::EntryNotFound:
        co_return false;
      default:
        fallBackToMemory(job->error(), job->errorString());
    }
  }
  co_return d->memory.contains(key);
}

QCoro::Task<void> CredentialStore::write(QString key, QString value) {
  ++d->generation[key];
  if (!d->inMemory) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(serviceName());
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError) co_return;
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.insert(key, value);
}

QCoro::Task<void> CredentialStore::remove(QString key) {
  ++d->generation[key];
  if (!d->inMemory) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.remove(key);
}
