#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

// A failed method call: no handler for the channel, or a method the handler does not know.
class MethodCallError : public std::runtime_error {
 public:
  MethodCallError(QString code, const QString &message)
      : std::runtime_error(message.toStdString()), m_code(std::move(code)) {}
  // "no_handler" or "not_implemented".
  const QString &code() const { return m_code; }

 private:
  QString m_code;
};

// Named channels between the library and the native plug-ins the host registers. A handler answers one
// channel's calls; it throws MethodChannel::notImplemented for a method it does not know.
class MethodChannel {
 public:
  using Handler = std::function<QCoro::Task<QVariant>(const QString &method, const QVariant &arguments)>;

  // Replaces any handler the channel had.
  static void setMethodCallHandler(const QString &channel, Handler handler);
  static void removeMethodCallHandler(const QString &channel);
  static bool hasHandler(const QString &channel);

  // Throws MethodCallError when nobody handles the channel or the method; otherwise the handler's answer.
  static QCoro::Task<QVariant> invoke(QString channel, QString method, QVariant arguments = {});

  [[noreturn]] static void notImplemented(const QString &channel, const QString &method);
};
