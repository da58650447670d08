#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

class Database;
class NodePool;
class MailOutbox;
class AttemptLimiter;

// A refusal of the request's input or state: answered with HTTP 200, the given code and the message in the
// caller's language.
struct ApiError {
  int code;
  QString zh;
  QString en;
};

// What every handler needs to know about one request and the service around it.
struct ServiceEnv {
  Database *db = nullptr;
  NodePool *nodes = nullptr;
  MailOutbox *outbox = nullptr;
  QString baseUrl;    // "http://127.0.0.1:18080", the address clients use for this service
  QString ipCountry;  // country reported for callers on this machine
  QString uploadDir;  // <data>/uploads
  QString logDir;     // <data>/app_logs
  // Back-off against guessing: wrong passwords per account and per caller, code requests per caller.
  AttemptLimiter *accountFailures = nullptr;
  AttemptLimiter *callerFailures = nullptr;
  AttemptLimiter *callerCodes = nullptr;
};

class ApiContext {
 public:
  ServiceEnv *env = nullptr;
  QString method;
  QString path;
  QHash<QString, QByteArray> headers;  // lower-case names
  QString remoteIp;
  QByteArray rawBody;
  bool english = false;

  // Set by the dispatcher for routes that need a session.
  std::optional<QVariantMap> user;  // users row
  qint64 userId() const { return user ? user->value("id").toLongLong() : 0; }

  QString header(const char *name) const;
  QString deviceId() const { return header("deviceid"); }
  QString platform() const { return header("platform"); }
  QString model() const;    // percent-decoded
  QString version() const;  // percent-decoded

  // Query parameters (already deciphered) and the body object (already deciphered and parsed).
  QUrlQuery query;
  QJsonObject body;
  bool bodyPresent = false;

  QString tr(const QString &zh, const QString &en) const { return english ? en : zh; }
  // Success message of the answer, when a handler wants one other than the default.
  QString okZh, okEn;
  void setOk(const QString &zh, const QString &en) {
    okZh = zh;
    okEn = en;
  }

  // Readers that refuse wrong types or missing values with an ApiError in both languages.
  QString text(const char *key, bool required = true, int maxLength = 256) const;
  qint64 integer(const char *key) const;
  QJsonArray array(const char *key, bool required = true) const;
  QString queryText(const char *key, bool required = true, int maxLength = 256) const;
  qint64 queryInteger(const char *key, bool required = true, qint64 fallback = 0) const;
  // "page" (>= 1) and "limit" (1..1000), defaults 1 and 12.
  std::pair<int, int> paging() const;
};

[[noreturn]] void refuse(int code, const QString &zh, const QString &en);

// Picks the language of every "<key>_zh" / "<key>_en" pair into "<key>", recursively.
QJsonValue localize(const QJsonValue &value, bool english);
QJsonObject localizeObject(const QJsonObject &object, bool english);

QString formatTime(qint64 secsSinceEpoch);  // "2026-12-16 21:05:09", local time
