/*
 * Keeps one process-wide table of channel handlers, and invoke() awaits the registered handler's
 * answer. When no handler is registered, it throws MethodCallError with code "no_handler".
 * Handlers report unknown methods through notImplemented.
 */
#include "platform/method_channel.h"

#include <QHash>

namespace {
QHash<QString, MethodChannel::Handler> &handlers() {
  static QHash<QString, MethodChannel::Handler> h;
  return h;
}
}  // namespace

void MethodChannel::setMethodCallHandler(const QString &channel, Handler handler) {
  // An empty function removes the channel instead of storing a handler that could not be called.
  if (handler)
    handlers().insert(channel, std::move(handler));
  else
    handlers().remove(channel);
}

void MethodChannel::removeMethodCallHandler(const QString &channel) { handlers().remove(channel); }

bool MethodChannel::hasHandler(const QString &channel) { return handlers().contains(channel); }

void MethodChannel::notImplemented(const QString &channel, const QString &method) {
  throw MethodCallError(QString::fromUtf8("not_implemented"),
                        QString::fromUtf8("Method %1 not implemented on channel %2").arg(method, channel));
}

QCoro::Task<QVariant> MethodChannel::invoke(QString channel, QString method, QVariant arguments) {
  const auto it = handlers().constFind(channel);
  // Thrown inside the coroutine, so the caller sees it when it awaits the returned task.
  if (it == handlers().constEnd())
    throw MethodCallError(QString::fromUtf8("no_handler"),
                          QString::fromUtf8("No handler registered for channel %1").arg(channel));
  // A copy: the handler may replace itself while its call runs.
  const Handler handler = it.value();
  co_return co_await handler(method, arguments);
}
