#include "tunvex/tunvex.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QStringDecoder>
#include <memory>

#include "tunvex/config.h"
#include "tunvex/system_wide_mode.h"
#include "tunvex/engine_error.h"
#include "tunvex/proc.h"

namespace {
// A loopback request that takes longer than this means the engine is stuck; it then reads as down.
constexpr int kControlTimeoutMs = 3000;

// True while a clean-up runs.
bool &cleaning() {
  static bool running = false;
  return running;
}
// How often a start that waits for the clean-up looks again: small beside the processes the clean-up waits for.
constexpr auto kCleanPoll = std::chrono::milliseconds(10);

QNetworkAccessManager &network() {
  // Never through a proxy: once connected the system proxy is the engine itself.
  static QNetworkAccessManager *manager = [] {
    auto *m = new QNetworkAccessManager();
    m->setProxy(QNetworkProxy::NoProxy);
    return m;
  }();
  return *manager;
}
}  // namespace

QCoro::Task<void> Tunvex::clean() {
  co_await cleaned();
  cleaning() = true;
  // Waiters go on however this ends (a locator that fails throws).
  const auto release = qScopeGuard([] { cleaning() = false; });
  const int limit = kCleanLimitMs;
  co_await Proc::stop(limit);
  // With every engine stopped, configuration folders an earlier run left behind (it ended or crashed
  // before their removal) go too.
  Proc::removeConfigDirectories();
}

QCoro::Task<void> Tunvex::cleaned() {
  while (cleaning()) {
    const auto poll = kCleanPoll;
    co_await QCoro::sleepFor(poll);
  }
}

QCoro::Task<QJsonObject> Tunvex::_req(QString url, QJsonObject fallback, bool *reached) {
  QNetworkRequest request{QUrl(url)};
  const auto header = Config::clashApiTrafficReqHeader();
  request.setRawHeader(header.first, header.second);
  request.setTransferTimeout(kControlTimeoutMs);
  // The coroutine resumes inside the reply's finished signal, where the reply must not be deleted outright.
  struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
  };
  std::unique_ptr<QNetworkReply, DeleteLater> reply(network().get(request));
  co_await qCoro(reply.get()).waitForFinished();
  if (reached) *reached = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  if (reply->error() != QNetworkReply::NoError) co_return fallback;
  if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) co_return fallback;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(reply->readAll());
  if (decoder.hasError()) co_return fallback;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) co_return fallback;
  co_return doc.object();
}

QCoro::Task<Traffic> Tunvex::traffic() {
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const QJsonObject fallback{{QString::fromUtf8("up"), 0}, {QString::fromUtf8("down"), 0}};
  bool reached = false;
  const QJsonObject o = co_await _req(Config::clashApiTrafficUrl(), fallback, &reached);
  if (!reached) co_return Traffic{0, 0, false};
  const QJsonValue up = o.value(QString::fromUtf8("up"));
  const QJsonValue down = o.value(QString::fromUtf8("down"));
  if (!up.isDouble() || !down.isDouble())
    throw EngineError(QCoreApplication::translate("Tunvex", "引擎的流量读数不是数字"));
  co_return Traffic{up.toInteger(), down.toInteger()};
}

QCoro::Task<LinkProbe> Tunvex::probe() {
  const QJsonObject fallback{{QString::fromUtf8("reachable"), false}};
  const QString url = QStringLiteral("http://") + Config::controlAddress() + QStringLiteral("/probe");
  bool reached = false;
  const QJsonObject o = co_await _req(url, fallback, &reached);
  if (!reached) co_return LinkProbe{false, false, 0};
  const QJsonValue reachable = o.value(QString::fromUtf8("reachable"));
  co_return LinkProbe{true, reachable.isBool() && reachable.toBool(),
                      o.value(QString::fromUtf8("ms")).toInteger()};
}

QCoro::Task<bool> Tunvex::serviceStarted() {
  const QJsonObject fallback{{QString::fromUtf8("started"), false}};
  const QJsonObject o = co_await _req(Config::clashApiStartedUrl(), fallback);
  const QJsonValue started = o.value(QString::fromUtf8("started"));
  if (!started.isBool()) throw EngineError(QCoreApplication::translate("Tunvex", "引擎的启动状态不是布尔值"));
  if (started.toBool())
    SystemWideMode::instance()->setEngineState(
        SystemWideMode::parseEngineState(o.value(QString::fromUtf8("capture")).toString()));
  co_return started.toBool();
}
