#include "api/http.h"

#include <deployment.h>
#include <qcoro/qcoronetworkreply.h>

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <chrono>
#include <memory>

#include "api/api_state.h"
#include "api/encrypt_module.h"
#include "envs/envs.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/device_info.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/start_trace.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kRequestLimit = 5s;

// The replies in flight, so that stopAll() can end them; set once the program ends.
QSet<QNetworkReply *> &inFlight() {
  static QSet<QNetworkReply *> replies;
  return replies;
}
bool g_stopped = false;

// The requests not finished, from their first step: a request still reading its headers (the token comes
// from the credential store, over the session bus) has no reply yet, and the end of the program waits for it
// as well, or its frame would stay suspended for good.
int g_running = 0;

// Deletes its reply later and keeps it in inFlight() for its own lifetime.
struct ReplyDeleter {
  void operator()(QNetworkReply *reply) const {
    inFlight().remove(reply);
    reply->deleteLater();
  }
};
using ReplyHolder = std::unique_ptr<QNetworkReply, ReplyDeleter>;
ReplyHolder hold(QNetworkReply *reply) {
  inFlight().insert(reply);
  return ReplyHolder(reply);
}

// Characters that JavaScript-style URI component encoding leaves as they are, beyond the unreserved set.
const QByteArray kComponentKeep = QByteArrayLiteral("!*'()");

QByteArray uriComponent(const QString &text) { return QUrl::toPercentEncoding(text, kComponentKeep); }

// application/x-www-form-urlencoded: UTF-8 percent-encoding with a blank written as "+".
QString formComponent(const QString &text) {
  QByteArray encoded = QUrl::toPercentEncoding(text);
  encoded.replace("%20", "+");  // a literal "%" is itself encoded, so "%20" only ever stands for a blank
  return QString::fromLatin1(encoded);
}

QString formEncode(const QueryParams &params) {
  QStringList pairs;
  pairs.reserve(params.size());
  for (const auto &[key, value] : params)
    pairs << formComponent(key) + QLatin1Char('=') + formComponent(value);
  return pairs.join(QLatin1Char('&'));
}

// A header value must stay one header: the public IP text comes from the network, and a line break in it
// would let the answer of that lookup add headers of its own.
QByteArray headerValue(const QString &text) {
  QByteArray bytes = text.toUtf8();
  bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  if (bytes.isNull()) bytes = QByteArray("");  // an empty header is still sent, a null one would be dropped
  return bytes;
}

struct DeviceFields {
  QString model;
  QString version;
  QString deviceId;
};

DeviceFields deviceFields(const QString &platform) {
  if (platform == QLatin1String("3")) {
    return {DeviceInfo::model(), DeviceInfo::systemVersion(), DeviceInfo::systemGuid()};
  }
  if (platform == QLatin1String("4")) return {QStringLiteral("PC"), {}, {}};
  // Phone platforms read fields that a desktop system does not have.
  return {};
}

// Body text of a response: strict UTF-8, "{}" for nothing, deciphered when the service says so, then one
// JSON object. Returns the error text on failure.
QString decodeAnswer(const QByteArray &body, bool enciphered, QVariantMap *answer) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(body);
  if (utf8.hasError()) return QStringLiteral("Invalid UTF-8 in response body");
  if (text.isEmpty()) text = QStringLiteral("{}");
  if (enciphered) text = EncryptModule::decrypt(text);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) return QStringLiteral("Invalid JSON: ") + error.errorString();
  if (!doc.isObject()) return QStringLiteral("Response is not a JSON object");
  *answer = doc.object().toVariantMap();
  return {};
}

bool isEnciphered(const QNetworkReply *reply) {
  return reply->rawHeader(QByteArrayLiteral("encryption")) == QByteArrayLiteral("Yes");
}

QUrl buildUrl(const QString &path) {
  const QString full = path.contains(QLatin1String("http")) ? path : ApiState::activeApi() + path;
  return QUrl(full);
}

QNetworkRequest buildRequest(const QUrl &url, const HeaderList &headers) {
  QNetworkRequest request(url);
  for (const auto &[name, value] : headers) request.setRawHeader(name, value);
  return request;
}

}  // namespace

QNetworkAccessManager &Http::client() {
  static QPointer<QNetworkAccessManager> manager;
  if (!manager) {
    // Owned by the application object so it goes before the event loop does.
    manager = new QNetworkAccessManager(QCoreApplication::instance());
  }
  return *manager;
}

QString Http::deviceId() { return deviceFields(Envs::platform()).deviceId; }

QCoro::Task<HeaderList> Http::getHeaders(QString encryption) {
  const QString token = co_await CredentialStore::instance().read(QStringLiteral("token"));
  const QString lang = Preferences::instance().getString(QStringLiteral("lang"));
  const QString platform = Envs::platform();
  const DeviceFields device = deviceFields(platform);

  HeaderList headers;
  headers << qMakePair(QByteArrayLiteral("token"), headerValue(token));
  if (encryption == QLatin1String("true"))
    headers << qMakePair(QByteArrayLiteral("Encryption"), QByteArray("Yes"));
  headers << qMakePair(QByteArrayLiteral("lang"),
                       QByteArray(lang.contains(QLatin1String("en")) ? "en-US" : "zh-CN"));
  headers << qMakePair(QByteArrayLiteral("ver"), QByteArray(deployment::kClientVersion));
  headers << qMakePair(QByteArrayLiteral("platform"), headerValue(platform));
  headers << qMakePair(QByteArrayLiteral("model"),
                       headerValue(QString::fromLatin1(uriComponent(device.model))));
  headers << qMakePair(QByteArrayLiteral("version"),
                       headerValue(QString::fromLatin1(uriComponent(device.version))));
  headers << qMakePair(QByteArrayLiteral("deviceId"), headerValue(device.deviceId));
  headers << qMakePair(QByteArrayLiteral("clientIp"), headerValue(ApiState::clientIp()));
  headers << qMakePair(QByteArrayLiteral("channelCode"), QByteArray("C001"));
  co_return headers;
}

QCoro::Task<void> Http::delToken() {
  CredentialStore &store = CredentialStore::instance();
  const QString key = QStringLiteral("token");
  const bool present = co_await store.contains(key);
  if (present) co_await store.remove(key);
}

QCoro::Task<RawAnswer> Http::send(QString method, QString path, std::optional<QVariantMap> body,
                                  QueryParams queryParams) {
  RawAnswer raw;
  const QString where = method + QLatin1Char(' ') + path;

  if (g_stopped) co_return raw;
  const Running running;
  if (Connectivity::instance().isNone()) {
    Log::debug(QStringLiteral("http error: No network available, skipping request: ") + where);
    co_return raw;
  }

  StartTrace::mark(QStringLiteral("request-") + path);
  const HeaderList headers = co_await getHeaders(Envs::isEncryption());
  StartTrace::mark(QStringLiteral("headers-") + path);
  // The program began to end while the headers were read: stopAll() did not see this request.
  if (g_stopped) co_return raw;
  QUrl url = buildUrl(path);

  std::optional<QByteArray> payload;
  if (body) {
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(*body)).toJson(QJsonDocument::Compact);
    payload = EncryptModule::encrypt(QString::fromUtf8(json)).toUtf8();
  }

  if (!queryParams.isEmpty()) {
    const QString cipher = EncryptModule::encrypt(formEncode(queryParams));
    // The base64 text carries "+", "/" and "=": percent-encoded so the service reads it back unchanged.
    url.setQuery(QStringLiteral("encryption_data=") + QString::fromLatin1(QUrl::toPercentEncoding(cipher)),
                 QUrl::StrictMode);
  }

  QNetworkRequest request = buildRequest(url, headers);
  QNetworkAccessManager &manager = client();
  QNetworkReply *sent = nullptr;
  if (method == QLatin1String("GET")) {
    sent = manager.get(request);
  } else if (method == QLatin1String("POST") || method == QLatin1String("PUT") ||
             method == QLatin1String("DELETE")) {
    if (payload) {
      request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
      sent = manager.sendCustomRequest(request, method.toLatin1(), *payload);
    } else {
      sent = manager.sendCustomRequest(request, method.toLatin1());
    }
  } else {
    Log::debug(QStringLiteral("other error: Unsupported HTTP method: ") + method);
    co_return raw;
  }
  const ReplyHolder reply = hold(sent);

  const bool finished = co_await qCoro(reply.get()).waitForFinished(kRequestLimit);
  if (!finished) {
    reply->abort();
    Log::debug(QStringLiteral("http error: Request timed out: ") + where);
    co_return raw;
  }

  StartTrace::mark(QStringLiteral("answer-") + path);
  if (g_stopped) co_return raw;  // aborted at the end of the program: nothing to report
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    // No HTTP response at all: refused, unresolved, TLS, closed.
    Log::console(QStringLiteral(">>>>>>>>>>>>http error: ") + where + QStringLiteral(" - ") +
                 reply->errorString());
    co_return raw;
  }
  raw.status = status.toInt();

  const QString error = decodeAnswer(reply->readAll(), isEnciphered(reply.get()), &raw.answer);
  if (!error.isEmpty()) {
    Log::console(QStringLiteral(">>>>>>>>>>>>other error: ") + where + QStringLiteral(" - ") + error);
    raw.answer.clear();
  }
  co_return raw;
}

QCoro::Task<RawAnswer> Http::sendFile(QString path, QByteArray bytes, QString fileName) {
  RawAnswer raw;
  if (g_stopped) co_return raw;
  const Running running;
  const HeaderList headers = co_await getHeaders(QStringLiteral("no"));
  if (g_stopped) co_return raw;
  QNetworkRequest request = buildRequest(buildUrl(path), headers);

  auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  QHttpPart part;
  // The file name is the user's; quotes and line breaks would end the header early.
  QString safeName = fileName;
  safeName.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('"'), QStringLiteral("\\\""));
  safeName.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // Raw UTF-8, so a Chinese file name arrives whole (the typed header would narrow it to Latin-1).
  part.setRawHeader(QByteArrayLiteral("Content-Disposition"),
                    QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(safeName).toUtf8());
  part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
  part.setBody(bytes);
  multipart->append(part);

  const ReplyHolder reply = hold(client().post(request, multipart));
  multipart->setParent(reply.get());

  co_await qCoro(reply.get()).waitForFinished();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    Log::debug(QStringLiteral("http error: ") + reply->errorString());
    co_return raw;
  }
  raw.status = status.toInt();
  const QString error = decodeAnswer(reply->readAll(), isEnciphered(reply.get()), &raw.answer);
  if (!error.isEmpty()) {
    Log::debug(QStringLiteral("other error: ") + error);
    raw.answer.clear();
  }
  co_return raw;
}

void Http::stopAll() {
  g_stopped = true;
  // Copied: an aborted reply may finish its request, and leave the set, at once.
  const QSet<QNetworkReply *> replies = inFlight();
  for (QNetworkReply *reply : replies) {
    if (inFlight().contains(reply)) reply->abort();
  }
}

Http::Running::Running() { ++g_running; }
Http::Running::~Running() { --g_running; }

int Http::requestsInFlight() { return g_running; }
