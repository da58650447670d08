/*
 * Declares the dispatcher that owns the route tables, the payload cipher and the HTTP server.
 * Routes are registered with api() or page() and looked up for each request. listen() then binds a
 * RequestGate whose callbacks consult the same tables. API handlers return the envelope's data or
 * throw ApiError, while page handlers build the whole response.
 */
#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonValue>
#include <QList>
#include <functional>
#include <memory>

#include "api_context.h"
#include "payload_cipher.h"
#include "request_gate.h"

class QHttpServerRequest;
class QHttpServerResponder;
class QAbstractHttpServer;

// The HTTP front of the service: one dispatcher for every path. API paths answer the enciphered envelope
// {"code","msg","data"}; plain pages (web site, checkout, rule sets, uploads) answer as they are.
class ApiServer {
 public:
  using ApiHandler = std::function<QJsonValue(ApiContext &)>;
  using PageHandler = std::function<QHttpServerResponse(ApiContext &)>;

  // SignedIn routes need a "token" header that matches a stored session, and the user row is then
  // set on the context.
  enum Access { Public, SignedIn };
  // RawBody routes get the raw request bytes unparsed and the larger upload body limit.
  enum BodyKind { JsonBody, RawBody };

  explicit ApiServer(ServiceEnv env, RequestLimits limits = {});
  ~ApiServer();

  // An exact API path, or with a trailing "/*" every path below it.
  void api(const QString &method, const QString &path, Access access, ApiHandler handler,
           BodyKind body = JsonBody);
  void page(const QString &method, const QString &path, PageHandler handler);

  // Returns the bound port, or 0 when listening fails.
  quint16 listen(const QHostAddress &address, quint16 port);
  ServiceEnv &env() { return m_env; }
  const PayloadCipher &cipher() const { return m_cipher; }

  static QHttpServerResponse html(const QString &body, int status = 200);
  static QHttpServerResponse text(const QByteArray &body,
                                  const QByteArray &mime = "text/plain; charset=utf-8", int status = 200);
  static QString escape(const QString &s);

 private:
  struct Route {
    QString method;
    QString path;
    // When set, path keeps its trailing "/" and matches one further segment.
    bool prefix = false;
    Access access = Public;
    BodyKind body = JsonBody;
    // API routes set only api and page routes only page; find() tests page to allow HEAD.
    ApiHandler api;
    PageHandler page;
  };

  void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
  qint64 bodyLimit(const QByteArray &method, const QByteArray &path) const;
  QByteArray refusal(const QByteArray &status, const QByteArray &method, const QByteArray &path,
                     const QByteArray &lang);
  const Route *find(const QList<Route> &routes, const QString &method, const QString &path,
                    bool *pathKnown) const;
  QJsonObject runApi(const Route &route, ApiContext &ctx, const QHttpServerRequest &request, int *httpStatus);
  void decodeInput(ApiContext &ctx, const QHttpServerRequest &request, BodyKind body);
  void record(const QString &method, const QString &path, int status, int code, qint64 millis);

  ServiceEnv m_env;
  PayloadCipher m_cipher;
  RequestLimits m_limits;
  std::unique_ptr<QAbstractHttpServer> m_server;
  QList<Route> m_api;
  QList<Route> m_pages;
};
