/*
 * Calls the endpoints that need no session. getApi puts the candidate base in front of its path,
 * so the path contains "http" and Http uses it as it stands. The other calls have relative paths
 * and get the active base address. postApiLog and postInstallReport use POST; the rest use GET.
 */
#include "api/basic/public_api.h"

#include <deployment.h>

#include "api/http.h"

// Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
namespace {
// The identity converter: the answer map becomes the Model's data unchanged.
QVariantMap asIs(const QVariantMap &map) { return map; }
}  // namespace

QCoro::Task<Model<QVariantMap>> PublicApi::getApi(QString base) {
  co_return co_await Http::get(base + QStringLiteral("/api/ping"), &asIs);
}

QCoro::Task<Model<IpInfoType>> PublicApi::getIpInfo() {
  co_return co_await Http::get(QStringLiteral("/api/ip_info"), &IpInfoType::fromMap);
}

QCoro::Task<Model<QVariantMap>> PublicApi::postApiLog(QStringList apis, QString userIp) {
  HttpOptions<QVariantMap> options;
  // The report token is read from the deployment constant as Latin-1 text. Http::post turns this
  // map into JSON and enciphers it.
  options.body = QVariantMap{{QStringLiteral("apis"), apis},
                             {QStringLiteral("user_ip"), userIp},
                             {QStringLiteral("api_token"), QString::fromLatin1(deployment::kApiToken)}};
  co_return co_await Http::post(QStringLiteral("/api/api_log"), &asIs, options);
}

QCoro::Task<Model<Empty>> PublicApi::postInstallReport() {
  // A bare POST with no body and no options; its answer is read through emptyConverter into Empty.
  co_return co_await Http::post(QStringLiteral("/api/app_report"), &emptyConverter);
}

QCoro::Task<Model<PollEventType>> PublicApi::getPollEvent(
    std::function<void(const PollEventType &)> callback200) {
  HttpOptions<PollEventType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/poll/event"), &PollEventType::fromMap, options);
}
