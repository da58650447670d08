#include "platform/credential_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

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

struct CredentialStore::Private {
  bool inMemory = false;
  QHash<QString, QString> memory;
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
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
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
  if (!d->inMemory) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.remove(key);
}
