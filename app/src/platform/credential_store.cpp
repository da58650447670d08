#include "platform/credential_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// One keyring read that the callers asking while it is under way wait for. Everything runs on the event
// loop's thread, so the state needs no lock. The answer is stored and `done` raised before any waiter is
// resumed, and a waiter looks at `done` before it suspends: whenever a waiter arrives, it either returns at
// once or is resumed by finish().
struct SharedRead {
  bool done = false;
  std::optional<QString> value;  // nullopt: the item is absent
  std::vector<std::coroutine_handle<>> waiters;

  struct Awaiter {
    std::shared_ptr<SharedRead> read;
    bool await_ready() const noexcept { return read->done; }
    void await_suspend(std::coroutine_handle<> handle) const { read->waiters.push_back(handle); }
    std::optional<QString> await_resume() const { return read->value; }
  };

  void finish(std::optional<QString> result) {
    value = std::move(result);
    done = true;
    const auto resume = std::exchange(waiters, {});
    for (const auto handle : resume) handle.resume();
  }
};

struct ReadUnderWay {
  quint64 changes = 0;  // the item's change count when the read began
  std::shared_ptr<SharedRead> read;
};
}  // namespace

struct CredentialStore::Private {
  bool inMemory = false;
  QHash<QString, QString> memory;
  // Nothing read is kept once a read has ended: every request reads the item afresh, so a value stored or
  // removed by anyone applies to the next request. Only reads that overlap share one keyring read.
  // Bumped when a write or removal of the item begins: a read asked after that never joins a read begun
  // before it.
  QHash<QString, quint64> changes;
  QHash<QString, ReadUnderWay> reading;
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

QCoro::Task<std::optional<QString>> CredentialStore::lookup(QString key) {
  if (!d->inMemory) {
    const quint64 changes = d->changes.value(key);
    const auto under = d->reading.constFind(key);
    if (under != d->reading.constEnd() && under->changes == changes) {
      // Joins the read under way: its answer comes once for all who asked meanwhile.
      SharedRead::Awaiter wait{under->read};
      co_return co_await wait;
    }
    auto shared = std::make_shared<SharedRead>();
    d->reading.insert(key, ReadUnderWay{changes, shared});
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    std::optional<QString> value;
    switch (job->error()) {
      case QKeychain::NoError:
        value = job->textData();
        break;
      case QKeychain::EntryNotFound:
        break;
      default:
        fallBackToMemory(job->error(), job->errorString());
        if (d->memory.contains(key)) value = d->memory.value(key);
    }
    // Ended before anyone is told, so a waiter that reads again at once starts a read of its own.
    const auto mine = d->reading.constFind(key);
    if (mine != d->reading.constEnd() && mine->read == shared) d->reading.erase(mine);
    shared->finish(value);
    co_return value;
  }
  if (!d->memory.contains(key)) co_return std::nullopt;
  co_return d->memory.value(key);
}

QCoro::Task<QString> CredentialStore::read(QString key) {
  const std::optional<QString> value = co_await lookup(key);
  co_return value.value_or(QString());
}

QCoro::Task<bool> CredentialStore::contains(QString key) {
  const std::optional<QString> value = co_await lookup(key);
  co_return value.has_value();
}

QCoro::Task<void> CredentialStore::write(QString key, QString value) {
  if (!d->inMemory) {
    ++d->changes[key];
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
    ++d->changes[key];
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.remove(key);
}
