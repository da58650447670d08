#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include "api/model.h"

class QNetworkAccessManager;

// Query parameters in the order they are given.
using QueryParams = QList<QPair<QString, QString>>;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// What came back from the service before the envelope is read: the HTTP status (0 when no response
// arrived) and the decoded JSON object (empty on any failure).
struct RawAnswer {
  int status = 0;
  QVariantMap answer;
};

template <typename T>
struct HttpOptions {
  QueryParams queryParams;                     // get only
  std::optional<QVariantMap> body;             // post, put, delete: sent as enciphered JSON
  std::function<void(const T &)> callback200;  // status 200
  std::function<void(const T &, const QString &)> callbackOther;  // every other status, with msg
};

// The only client of the service API. Callers always get a Model; failures never throw.
//
//   HttpOptions<UserInfoType> options;
//   options.callback200 = [](const UserInfoType &u) { ... };
//   auto m = co_await Http::get(QStringLiteral("/api/user"), &UserInfoType::fromMap, options);
//
// Options and callbacks are named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
class Http {
 public:
  template <typename C, typename T = std::invoke_result_t<C, const QVariantMap &>>
  static QCoro::Task<Model<T>> get(QString path, C converter, HttpOptions<T> options = {}) {
    const RawAnswer raw = co_await send(QStringLiteral("GET"), path, std::nullopt, options.queryParams);
    co_return co_await dispatch<T>(raw, converter, options);
  }

  template <typename C, typename T = std::invoke_result_t<C, const QVariantMap &>>
  static QCoro::Task<Model<T>> post(QString path, C converter, HttpOptions<T> options = {}) {
    const QueryParams noQuery;
    const RawAnswer raw = co_await send(QStringLiteral("POST"), path, options.body, noQuery);
    co_return co_await dispatch<T>(raw, converter, options);
  }

  template <typename C, typename T = std::invoke_result_t<C, const QVariantMap &>>
  static QCoro::Task<Model<T>> put(QString path, C converter, HttpOptions<T> options = {}) {
    const QueryParams noQuery;
    const RawAnswer raw = co_await send(QStringLiteral("PUT"), path, options.body, noQuery);
    co_return co_await dispatch<T>(raw, converter, options);
  }

  // No callbacks; a 401 still removes the token.
  template <typename C, typename T = std::invoke_result_t<C, const QVariantMap &>>
  static QCoro::Task<Model<T>> del(QString path, C converter,
                                   std::optional<QVariantMap> body = std::nullopt) {
    const QueryParams noQuery;
    const RawAnswer raw = co_await send(QStringLiteral("DELETE"), path, body, noQuery);
    const HttpOptions<T> noCallbacks;
    co_return co_await dispatch<T>(raw, converter, noCallbacks);
  }

  // Multipart upload of one part "file"; no callbacks; a 401 still removes the token.
  template <typename C, typename T = std::invoke_result_t<C, const QVariantMap &>>
  static QCoro::Task<Model<T>> postFile(QString path, C converter, QByteArray bytes, QString fileName) {
    const RawAnswer raw = co_await sendFile(path, bytes, fileName);
    const HttpOptions<T> noCallbacks;
    co_return co_await dispatch<T>(raw, converter, noCallbacks);
  }

  // The request header set, in order; `encryption` "true" adds "Encryption: Yes".
  static QCoro::Task<HeaderList> getHeaders(QString encryption);
  // The identifier this client sends in its "deviceId" header on this platform ("" when the system reports
  // none); the device list finds "this device" by it.
  static QString deviceId();
  // Removes the stored session token, when there is one.
  static QCoro::Task<void> delToken();
  // For the end of the program: aborts every request in flight (each answers as unreachable) and answers
  // every later one so at once, so that no request is left waiting in a coroutine frame never resumed.
  // requestsInFlight() counts the requests not finished yet.
  static void stopAll();
  static int requestsInFlight();

  // Runs f and returns its result; anything it throws is swallowed and the result is empty.
  template <typename F>
  static auto tryRun(F f)
      -> std::conditional_t<std::is_void_v<decltype(f())>, void, std::optional<std::decay_t<decltype(f())>>> {
    using R = decltype(f());
    try {
      if constexpr (std::is_void_v<R>) {
        f();
        return;
      } else {
        return f();
      }
    } catch (...) {
      if constexpr (!std::is_void_v<R>) return std::nullopt;
    }
  }

  // The sending steps for get/post/put/delete: connectivity check, headers, URL, enciphered query and body,
  // the 5-second limit, deciphering and decoding.
  static QCoro::Task<RawAnswer> send(QString method, QString path, std::optional<QVariantMap> body,
                                     QueryParams queryParams);
  static QCoro::Task<RawAnswer> sendFile(QString path, QByteArray bytes, QString fileName);

  // The one HTTP client of the process.
  static QNetworkAccessManager &client();

 private:
  // Counts a request as in flight for its own lifetime (requestsInFlight()), whatever step it waits in.
  struct Running {
    Running();
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
  };

  template <typename T, typename C>
  static QCoro::Task<Model<T>> dispatch(RawAnswer raw, C converter, HttpOptions<T> options) {
    // A 401 removes the token from the credential store: the end of the program waits for that too.
    const Running running;
    Model<T> model = Model<T>::read(raw.answer, Converter<T>(converter));
    // The HTTP status decides, never the envelope's code.
    if (raw.status == 200) {
      if (options.callback200) options.callback200(model.data);
    } else {
      if (options.callbackOther) options.callbackOther(model.data, model.msg);
      if (raw.status == 401) co_await delToken();
    }
    co_return model;
  }
};
