/*
 * Runs the detection screen's sequence: start follows connectivity and calls initApp once a
 * network exists, and initApp runs checkApi, reportErrorApi and go in that order, stopping if the
 * controller is destroyed during any wait. checkApi tries the endpoint list in order and keeps the
 * first address whose answer has code 200. That address becomes the active one, and every address
 * before it lands in m_failedApis. Stage, chosen address and failures all notify through changed.
 */
#include "ui/startup/api_detect_controller.h"

#include <deployment.h>
#include <qcoro/qcoronetworkreply.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <exception>

#include "api/api_state.h"
#include "api/basic/config_api.h"
#include "api/basic/public_api.h"
#include "api/http.h"
#include "envs/envs.h"
#include "platform/connectivity.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/start_trace.h"
#include "utils/deadline.h"
#include "utils/ui_port.h"

namespace {
// A function-local static, so setProbeLimit changes the limit for every later probe of every
// instance.
std::chrono::milliseconds &probeLimit() {
  static std::chrono::milliseconds limit{5000};
  return limit;
}
}  // namespace

ApiDetectController::ApiDetectController(QObject *parent) : QObject(parent) {}

ApiDetectController::~ApiDetectController() { QObject::disconnect(m_connectivity); }

void ApiDetectController::setProbeLimit(std::chrono::milliseconds limit) { probeLimit() = limit; }

void ApiDetectController::setStage(Stage stage) {
  if (m_stage == stage) return;
  m_stage = stage;
  emit changed();
}

void ApiDetectController::start() {
  // Guards against a second subscription when start is called again after componentComplete.
  if (m_subscribed) return;
  m_subscribed = true;
  m_connectivity = connect(&Connectivity::instance(), &Connectivity::changed, this, [this](bool none) {
    if (!none) initApp();
  });
  if (!Connectivity::instance().isNone()) initApp();
}

QCoro::Task<void> ApiDetectController::initApp() {
  // The connectivity handler fires on each change back to a network; only the first one runs a
  // detection.
  if (m_started) co_return;
  m_started = true;
  StartTrace::mark("detect-start");
  // The screen can be destroyed while a request waits; each await is followed by this check.
  QPointer<ApiDetectController> self(this);
  co_await checkApi();
  if (!self) co_return;
  co_await reportErrorApi();
  if (!self) co_return;
  go();
}

QCoro::Task<void> ApiDetectController::checkApi() {
  QPointer<ApiDetectController> self(this);
  setStage(Probing);
  for (const QString &address : Envs::apiEndpointList()) {
    std::optional<Model<QVariantMap>> answer;
    QString error;
    bool timedOut = false;
    try {
      // Deadline::within yields an empty optional when the limit passes first. For example, an
      // address silent past 5000 ms is logged as a timeout, appended to m_failedApis, and the loop
      // goes on to the next address.
      answer = co_await Deadline::within(PublicApi::getApi(address), probeLimit());
      if (!answer) {
        timedOut = true;
        error = QStringLiteral("请求超时");
      }
    } catch (const std::exception &e) {
      error = QString::fromUtf8(e.what());
    } catch (...) {
      error = QStringLiteral("unknown error");
    }
    if (!self) co_return;
    if (!error.isEmpty()) {
      if (timedOut) {
        Log::console(QStringLiteral("请求超时: ") + address);
      } else {
        Log::console(QStringLiteral("请求失败: ") + address + QStringLiteral(", 错误: ") + error);
      }
      m_failedApis << address;
      emit changed();
      continue;
    }
    if (answer->code == 200) {
      m_chosenApi = address;
      ApiState::setActiveApi(address);
      // An empty address list in the answer leaves the saved list as it was.
      const QString ip = co_await getPublicIp();
      ApiState::setClientIp(ip);
      const auto list = co_await ConfigApi::getApiList();
      if (!list.data.list.isEmpty()) Envs::saveApiList(list.data.list);
      if (self) emit changed();
      co_return;
    }
    // An answer that arrives with a code other than 200 also counts as a failure.
    m_failedApis << address;
    emit changed();
  }
}

QCoro::Task<void> ApiDetectController::reportErrorApi() {
  // Sends a report only when some address failed and a later one succeeded.
  if (m_failedApis.isEmpty() || m_chosenApi.isEmpty()) co_return;
  setStage(Reporting);
  const QStringList failed = m_failedApis;
  const QString ip = co_await getPublicIp();
  co_await PublicApi::postApiLog(failed, ip);
}

void ApiDetectController::go() {
  StartTrace::mark("detect-go");
  setStage(Left);
  if (!m_chosenApi.isEmpty()) {
    // Started without being awaited, so the route change does not wait for the install report.
    appInstallReport();
    UiPort::instance()->replace(QStringLiteral("/app_loader"));
  } else {
    UiPort::instance()->replace(QStringLiteral("/api_error_render"));
  }
  emit finished();
}

QCoro::Task<void> ApiDetectController::appInstallReport() {
  const QString key = QStringLiteral("firstInstall");
  if (Preferences::instance().contains(key)) co_return;
  const auto answer = co_await PublicApi::postInstallReport();
  // The mark is stored only on an ok answer, so a failed report is sent again at the next start.
  if (answer.ok()) Preferences::instance().setBool(key, true);
}

QCoro::Task<QString> ApiDetectController::getPublicIp() {
  QString ip;
  {
    QNetworkRequest request(QUrl(QString::fromUtf8(deployment::kPublicIpUrl)));
    request.setTransferTimeout(5000);
    StartTrace::mark("request-public-ip");
    QNetworkReply *reply = Http::client().get(request);
    co_await qCoro(reply).waitForFinished();
    StartTrace::mark("answer-public-ip");
    if (reply->error() == QNetworkReply::NoError) ip = QString::fromUtf8(reply->readAll()).trimmed();
    reply->deleteLater();
  }
  // A failed reply or an empty body falls back to the service's own lookup.
  if (ip.isEmpty()) {
    const auto info = co_await PublicApi::getIpInfo();
    if (info.ok()) ip = info.data.ip;
  }
  co_return ip;
}
