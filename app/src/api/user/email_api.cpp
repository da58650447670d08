#include "api/user/email_api.h"

#include "api/http.h"

namespace {
HttpOptions<Empty> callbacks(EmailApi::Success onSuccess, EmailApi::Failure onFailure) {
  HttpOptions<Empty> options;
  if (onSuccess) options.callback200 = [onSuccess](const Empty &) { onSuccess(); };
  if (onFailure) options.callbackOther = [onFailure](const Empty &, const QString &msg) { onFailure(msg); };
  return options;
}
}  // namespace

QCoro::Task<Model<Empty>> EmailApi::getCaptcha(QString email, bool retrievePassword, Success onSuccess,
                                               Failure onFailure) {
  HttpOptions<Empty> options = callbacks(std::move(onSuccess), std::move(onFailure));
  options.queryParams = {{QStringLiteral("email"), email},
                         {QStringLiteral("is_retrieve_password"),
                          retrievePassword ? QStringLiteral("true") : QStringLiteral("false")}};
  auto request = Http::get(QStringLiteral("/api/email/code"), &emptyConverter, std::move(options));
  co_return co_await request;
}

QCoro::Task<Model<Empty>> EmailApi::verifyEmail(QString email, QString code, Success onSuccess, Failure onFailure) {
  HttpOptions<Empty> options = callbacks(std::move(onSuccess), std::move(onFailure));
  options.body = QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
  auto request = Http::post(QStringLiteral("/api/verify_code"), &emptyConverter, std::move(options));
  co_return co_await request;
}

QCoro::Task<Model<Empty>> EmailApi::bindEmail(QString email, QString code, Success onSuccess, Failure onFailure) {
  HttpOptions<Empty> options = callbacks(std::move(onSuccess), std::move(onFailure));
  options.body = QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
  auto request = Http::put(QStringLiteral("/api/user/bindEmail"), &emptyConverter, std::move(options));
  co_return co_await request;
}
