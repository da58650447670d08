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


// One keyring read that several callers wait for. Everything runs on the thread of the event loop, so the
// state needs no lock. The result is set and `done` raised before any waiter is resumed, and a waiter looks at
// `done` before it suspends: a waiter that arrives at any moment either returns at once or is resumed later.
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
}  // namespace

struct CredentialStore::Private {
  bool inMemory = false;
  QHash<QString, QString> memory;
  // What the keyring holds, as this run last read or wrote it (nullopt: absent). The program is the only
  // writer of its items, so a read needs the keyring only once per item and run; a start then reads the
  // session token once instead of once per request, each a D-Bus round trip answered on this thread.
  QHash<QString, std::optional<QString>> known;
  // Bumped when a write or removal of the item begins: a read begun before it must not record what it
  // brings back, and must not be joined by reads begun after it.
  QHash<QString, quint64> generation;
  QHash<QString, std::pair<quint64, std::shared_ptr<SharedRead>>> reading;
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
  d->known.clear();
  // The reason comes from the keychain library and never holds the item's value.
  Log::console(QStringLiteral("Credential store: no Secret Service (%1: %2); credentials are kept in memory "
                              "for this run only")
                   .arg(error)
                   .arg(reason));
}

QCoro::Task<std::optional<QString>> CredentialStore::lookup(QString key) {
  if (!d->inMemory) {
    const auto known = d->known.constFind(key);
    if (known != d->known.constEnd()) co_return *known;
    const quint64 generation = d->generation.value(key);
    const auto under = d->reading.constFind(key);
    if (under != d->reading.constEnd() && under->first == generation) {
      // Joins the read under way; the keyring's answer comes once for all.
      SharedRead::Awaiter wait{under->second};
      co_return co_await wait;
    }
    auto shared = std::make_shared<SharedRead>();
    d->reading.insert(key, {generation, shared});
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    std::optional<QString> value;
    bool answered = true;
    switch (job->error()) {
      case QKeychain::NoError:
        value = job->textData();
        break;
      case QKeychain::EntryNotFound:
        break;
      default:
        answered = false;
        fallBackToMemory(job->error(), job->errorString());
        if (d->memory.contains(key)) value = d->memory.value(key);
    }
    const auto mine = d->reading.constFind(key);
    if (mine != d->reading.constEnd() && mine->second == shared) d->reading.erase(mine);
    if (answered && !d->inMemory && d->generation.value(key) == generation) d->known.insert(key, value);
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
    const quint64 generation = ++d->generation[key];
    d->known.remove(key);
    auto job = std::make_unique<QKeychain::WritePasswordJob>(serviceName());
    job->setKey(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError) {
      if (!d->inMemory && d->generation.value(key) == generation) d->known.insert(key, value);
      co_return;
    }
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.insert(key, value);
}

QCoro::Task<void> CredentialStore::remove(QString key) {
  if (!d->inMemory) {
    const quint64 generation = ++d->generation[key];
    d->known.remove(key);
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(serviceName());
    job->setKey(key);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) {
      if (!d->inMemory && d->generation.value(key) == generation) d->known.insert(key, std::nullopt);
      co_return;
    }
    fallBackToMemory(job->error(), job->errorString());
  }
  d->memory.remove(key);
}
