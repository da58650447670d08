/*
 * Dispatches every HTTP request to a registered API or page handler and writes one answer per
 * connection. A RequestGate listens in front, and its callbacks ask this object for a route's body
 * limit and for the wording of early refusals. Complete requests reach handle(), which matches the
 * route, runs it and records the outcome. API routes go through runApi: the session check, then
 * decodeInput deciphers and parses the query and body, then the handler runs. Every outcome
 * becomes an enciphered {"code","msg","data"} envelope, and pages answer plain responses.
 */
#include "api_server.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include "database.h"
#include "deployment.h"
#include "password_hasher.h"
#include "request_gate.h"
#include "ticket_routes.h"

namespace {

// Bodies above this size are refused before parsing; uploads have their own limit.
constexpr qsizetype kMaxJsonBody = 1024 * 1024;

// Gives the uppercase name that routes are registered with; unlisted methods become "OTHER".
QString methodName(QHttpServerRequest::Method m) {
  switch (m) {
    case QHttpServerRequest::Method::Get:
      return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
      return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
      return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
      return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
      return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
      return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
      return QStringLiteral("PATCH");
    default:
      return QStringLiteral("OTHER");
  }
}

// The HTTP server behind the request gate: every complete request goes to one handler, and its connection
// is closed once answered (see RequestGate).
class OneRequestServer : public QAbstractHttpServer {
 public:
  using Handler = std::function<void(const QHttpServerRequest &, QHttpServerResponder &&)>;
  explicit OneRequestServer(Handler handler) : m_handler(std::move(handler)) {}

 protected:
  // The gate is told the socket was served before the handler runs. The disconnect is queued on
  // the event loop with the socket as context, so it runs after this returns and is dropped if the
  // socket is already gone. disconnectFromHost still lets written data drain first.
  bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
    RequestGate::markServed(socket);
    m_handler(request, makeResponder(request, socket));
    QTimer::singleShot(0, socket, [socket] { socket->disconnectFromHost(); });
    return true;
  }
  void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

 private:
  Handler m_handler;
};

QString callerAddress(const QHostAddress &a) {
  bool mapped = false;
  const quint32 v4 = a.toIPv4Address(&mapped);
  if (mapped) return QHostAddress(v4).toString();
  return a.toString();
}

}  // namespace

ApiServer::ApiServer(ServiceEnv env, RequestLimits limits)
    : m_env(std::move(env)), m_cipher(QByteArray(deployment::kPayloadKey)), m_limits(limits) {
  // The server is owned by this object, so the captured this stays valid for as long as the server
  // can call back.
  m_server = std::make_unique<OneRequestServer>(
      [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
      });
}

ApiServer::~ApiServer() = default;

void ApiServer::api(const QString &method, const QString &path, Access access, ApiHandler handler,
                    BodyKind body) {
  Route r;
  r.method = method;
  r.prefix = path.endsWith(QLatin1String("/*"));
  r.path = r.prefix ? path.left(path.size() - 1) : path;
  r.access = access;
  r.body = body;
  r.api = std::move(handler);
  m_api.append(std::move(r));
}

void ApiServer::page(const QString &method, const QString &path, PageHandler handler) {
  // Pages have no access level or body kind: handle() gives them the raw query and body directly.
  Route r;
  r.method = method;
  r.prefix = path.endsWith(QLatin1String("/*"));
  r.path = r.prefix ? path.left(path.size() - 1) : path;
  r.page = std::move(handler);
  m_pages.append(std::move(r));
}

quint16 ApiServer::listen(const QHostAddress &address, quint16 port) {
  // The gate gets two callbacks into this object: the body limit for a method and path, and the
  // wording of a refusal.
  auto *gate = new RequestGate(
      m_limits, [this](const QByteArray &method, const QByteArray &path) { return bodyLimit(method, path); },
      [this](const QByteArray &status, const QByteArray &method, const QByteArray &path,
             const QByteArray &lang) { return refusal(status, method, path, lang); });
  if (!gate->listen(address, port)) {
    delete gate;
    // On failure the unbound gate is freed here and 0 reports it. On success the bound port is
    // returned.
    return 0;
  }
  m_server->bind(gate);  // the server takes ownership
  return gate->serverPort();
}

QByteArray ApiServer::refusal(const QByteArray &status, const QByteArray &method, const QByteArray &path,
                              const QByteArray &lang) {
  // Each refusal is recorded with its three-digit status, code 0 and time 0: "413 Payload Too
  // Large" gives 413.
  record(QString::fromLatin1(method), QString::fromUtf8(path), status.left(3).toInt(), 0, 0);
  // An API caller reads every refusal of its input from the envelope, so a body declared too large is
  // answered as one; plain pages get the plain status.
  if (!path.startsWith("/api/") || !status.startsWith("413")) return {};
  const bool english = lang == "en-US";
  const QJsonObject envelope{
      {"code", 413},
      {"msg", english ? QStringLiteral("The request is too large") : QStringLiteral("请求内容过大")},
      {"data", QJsonObject()}};
  // The answer is written as raw bytes with the Content-Length of the Base64 text and marked
  // enciphered, the same shape handle() gives API answers.
  const QByteArray body = m_cipher.encipherToBase64(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nencryption: Yes\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

qint64 ApiServer::bodyLimit(const QByteArray &method, const QByteArray &path) const {
  // Upload routes take a file and its multipart framing; everything else a JSON body.
  const QString p = QUrl::fromPercentEncoding(path);
  for (const Route &r : m_api) {
    if (r.body != RawBody || r.method != QLatin1String(method)) continue;
    if (r.prefix ? p.startsWith(r.path) : p == r.path) return TicketRoutes::kMaxUploadBytes + 64 * 1024;
  }
  return kMaxJsonBody;
}

const ApiServer::Route *ApiServer::find(const QList<Route> &routes, const QString &method,
                                        const QString &path, bool *pathKnown) const {
  const Route *best = nullptr;
  for (const Route &r : routes) {
    // A prefix route matches exactly one further non-empty segment: "/uploads/" takes
    // "/uploads/a.png" but neither "/uploads/" nor "/uploads/a/b.png".
    const bool matches = r.prefix ? (path.startsWith(r.path) && path.size() > r.path.size() &&
                                     !path.mid(r.path.size()).contains(u'/'))
                                  : path == r.path;
    if (!matches) continue;
    *pathKnown = true;
    if (r.method == method ||
        (method == QLatin1String("HEAD") && r.method == QLatin1String("GET") && r.page)) {
      // An exact route beats a prefix route; among routes of the same kind, the first registered
      // wins.
      if (!best || (best->prefix && !r.prefix)) best = &r;
    }
  }
  return best;
}

void ApiServer::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder) {
  QElapsedTimer timer;
  timer.start();
  ApiContext ctx;
  ctx.env = &m_env;
  ctx.method = methodName(request.method());
  ctx.path = request.url().path();
  // Header names are lowered once here, and ApiContext::header relies on it.
  for (const auto &h : request.headers())
    ctx.headers.insert(QString::fromLatin1(h.first).toLower(), h.second);
  // Only the exact value "en-US" selects English; any other value, or no header, gives Chinese.
  ctx.english = ctx.headers.value(QStringLiteral("lang")) == "en-US";
  ctx.remoteIp = callerAddress(request.remoteAddress());

  bool known = false;
  int status = 200;
  int code = 0;
  if (ctx.path.startsWith(QLatin1String("/api/"))) {
    const Route *route = find(m_api, ctx.method, ctx.path, &known);
    QJsonObject envelope;
    if (!route) {
      // Unmatched API paths are still answered in the enciphered envelope, with the HTTP status
      // equal to the code.
      status = known ? 405 : 404;
      envelope = {
          {"code", status},
          {"msg", known ? ctx.tr(QStringLiteral("不支持的请求方法"), QStringLiteral("Method not allowed"))
                        : ctx.tr(QStringLiteral("接口不存在"), QStringLiteral("No such endpoint"))},
          {"data", QJsonObject()}};
    } else {
      envelope = runApi(*route, ctx, request, &status);
    }
    // The envelope code is recorded apart from the HTTP status, since most refusals keep HTTP 200.
    code = envelope.value("code").toInt();
    QHttpServerResponse response(
        QByteArray("text/plain; charset=utf-8"),
        m_cipher.encipherToBase64(QJsonDocument(envelope).toJson(QJsonDocument::Compact)),
        QHttpServerResponder::StatusCode(status));
    response.setHeader("encryption", "Yes");
    response.setHeader("Connection", "close");
    response.write(std::move(responder));
  } else {
    const Route *route = find(m_pages, ctx.method, ctx.path, &known);
    // Pages start from a plain 404. A matched route replaces it, and a match on the path alone
    // turns it into 405.
    QHttpServerResponse response = text("not found\n", "text/plain; charset=utf-8", 404);
    if (route) {
      try {
        ctx.query = request.query();
        // Page handlers get the query as sent and at most the first 1 MiB of the body; nothing is
        // deciphered or parsed for them.
        ctx.rawBody = request.body().left(kMaxJsonBody);
        response = route->page(ctx);
      } catch (const ApiError &e) {
        response = text((ctx.english ? e.en : e.zh).toUtf8() + "\n", "text/plain; charset=utf-8", e.code);
      } catch (const std::exception &e) {
        QTextStream(stderr) << "page error: " << ctx.path << " - " << e.what() << Qt::endl;
        response = text("internal error\n", "text/plain; charset=utf-8", 500);
      }
    } else if (known) {
      response = text("method not allowed\n", "text/plain; charset=utf-8", 405);
    }
    status = int(response.statusCode());
    response.setHeader("Connection", "close");
    response.write(std::move(responder));
  }
  record(ctx.method, ctx.path, status, code, timer.elapsed());
}

void ApiServer::decodeInput(ApiContext &ctx, const QHttpServerRequest &request, BodyKind bodyKind) {
  const bool enciphered =
      ctx.headers.value(QStringLiteral("encryption")).compare("Yes", Qt::CaseInsensitive) == 0;
  const QUrlQuery rawQuery = request.query();
  const QString cipherQuery = rawQuery.queryItemValue(QStringLiteral("encryption_data"), QUrl::FullyDecoded);
  // With the header set but no "encryption_data" item, the query is taken as sent. The deciphered
  // text replaces the whole query, so any other plain items are dropped.
  if (enciphered && rawQuery.hasQueryItem(QStringLiteral("encryption_data"))) {
    const auto plain = m_cipher.decipherBase64(cipherQuery.toLatin1());
    if (!plain)
      refuse(400, QStringLiteral("请求参数无法解密"), QStringLiteral("The query could not be deciphered"));
    // Form encoding writes a blank as "+"; QUrlQuery keeps "+" literally.
    QByteArray form = *plain;
    form.replace('+', "%20");
    ctx.query = QUrlQuery(QString::fromUtf8(form));
  } else {
    ctx.query = rawQuery;
  }

  ctx.rawBody = request.body();
  // Raw-body routes keep the bytes as sent, with no size check, deciphering or JSON parsing here.
  if (bodyKind == RawBody) return;
  QByteArray body = ctx.rawBody;
  if (body.size() > kMaxJsonBody)
    refuse(413, QStringLiteral("请求内容过大"), QStringLiteral("The request is too large"));
  // A blank body is not an error: body stays an empty object and bodyPresent stays false, so the
  // field readers report missing values.
  if (body.trimmed().isEmpty()) return;
  if (enciphered) {
    const auto plain = m_cipher.decipherBase64(body);
    if (!plain)
      refuse(400, QStringLiteral("请求内容无法解密"),
             QStringLiteral("The request body could not be deciphered"));
    body = *plain;
  }
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
  if (err.error != QJsonParseError::NoError)
    refuse(400, QStringLiteral("请求内容不是有效的 JSON"),
           QStringLiteral("The request body is not valid JSON"));
  if (!doc.isObject())
    refuse(400, QStringLiteral("请求内容必须是 JSON 对象"),
           QStringLiteral("The request body must be a JSON object"));
  ctx.body = doc.object();
  ctx.bodyPresent = true;
}

QJsonObject ApiServer::runApi(const Route &route, ApiContext &ctx, const QHttpServerRequest &request,
                              int *httpStatus) {
  try {
    // The session is checked before the input is decoded, so a request without a valid session is
    // refused before its body is deciphered or parsed. A token over 256 characters is not looked
    // up and counts as no session.
    if (route.access == SignedIn) {
      const QString token = ctx.header("token");
      QVariantMap user;
      if (!token.isEmpty() && token.size() <= 256) {
        user = m_env.db->row(
            QStringLiteral("SELECT u.* FROM tokens t JOIN users u ON u.id = t.user_id WHERE t.digest = ?"),
            {PasswordHasher::tokenDigest(token)});
      }
      if (user.isEmpty()) {
        *httpStatus = 401;
        return {
            {"code", 401},
            {"msg", ctx.tr(QStringLiteral("登录已失效，请重新登录"), QStringLiteral("Please sign in again"))},
            {"data", QJsonObject()}};
      }
      ctx.user = user;
    }
    decodeInput(ctx, request, route.body);
    // Handlers answer by returning data or by throwing. A null or undefined return becomes an
    // empty object in the envelope.
    const QJsonValue data = route.api(ctx);
    const QString msg = ctx.okZh.isEmpty() ? ctx.tr(QStringLiteral("成功"), QStringLiteral("Success"))
                                           : ctx.tr(ctx.okZh, ctx.okEn);
    return {{"code", 200},
            {"msg", msg},
            {"data", data.isNull() || data.isUndefined() ? QJsonValue(QJsonObject()) : data}};
  } catch (const ApiError &e) {
    // Only code 401 changes the HTTP status; every other refusal is sent with HTTP 200 and its
    // code in the envelope.
    if (e.code == 401) *httpStatus = 401;
    return {{"code", e.code}, {"msg", ctx.tr(e.zh, e.en)}, {"data", QJsonObject()}};
  } catch (const std::exception &e) {
    // Other failures are logged with the method and path and answered as code 500 with HTTP 200,
    // and the message carries no internal detail.
    QTextStream(stderr) << "internal error: " << ctx.method << ' ' << ctx.path << " - " << e.what()
                        << Qt::endl;
    return {{"code", 500},
            {"msg", ctx.tr(QStringLiteral("服务暂时不可用，请稍后重试"),
                           QStringLiteral("Service unavailable, try again later"))},
            {"data", QJsonObject()}};
  }
}

void ApiServer::record(const QString &method, const QString &path, int status, int code, qint64 millis) {
  // Only the method and path: bodies, queries, tokens and codes never reach the log or the request table.
  QTextStream(stdout) << method << ' ' << path.left(200) << ' ' << status << ' ' << millis << " ms"
                      << Qt::endl;
  try {
    // A failure to write the request table is only logged, so recording never changes an answer
    // already sent.
    m_env.db->exec(
        QStringLiteral(
            "INSERT INTO requests(at, method, path, status, code, millis) VALUES(?, ?, ?, ?, ?, ?)"),
        {QDateTime::currentMSecsSinceEpoch(), method, path.left(500), status, code, millis});
  } catch (const std::exception &e) {
    QTextStream(stderr) << "request table: " << e.what() << Qt::endl;
  }
}

QHttpServerResponse ApiServer::html(const QString &body, int status) {
  return QHttpServerResponse(QByteArray("text/html; charset=utf-8"), body.toUtf8(),
                             QHttpServerResponder::StatusCode(status));
}

QHttpServerResponse ApiServer::text(const QByteArray &body, const QByteArray &mime, int status) {
  return QHttpServerResponse(mime, body, QHttpServerResponder::StatusCode(status));
}

QString ApiServer::escape(const QString &s) { return s.toHtmlEscaped(); }
