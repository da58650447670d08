/*
 * Sends, checks and binds e-mail codes. Each public method builds its HttpOptions, hands the Http
 * task to settle and awaits the result. settle awaits the envelope and routes it by Model::ok():
 * an accepted code goes to the success callback, anything else goes to the failure callback with
 * msg, and each callback runs only if it is set. The envelope is returned unchanged, so a caller
 * can use the callbacks, the return value, or both.
 */
#include "api/user/email_api.h"

#include "api/http.h"

// The service answers a refusal with HTTP 200 and its verdict in the envelope's code, so the outcome is read
// from the code: a refused or wrong code must never count as sent or accepted.
namespace {
QCoro::Task<Model<Empty>> settle(QCoro::Task<Model<Empty>> request, EmailApi::Success onSuccess,
                                 EmailApi::Failure onFailure) {
  const Model<Empty> answer = co_await request;
  // ok() means code 200. A transport failure leaves code 0 and an empty msg, so it reaches
  // onFailure with "".
  if (answer.ok()) {
    if (onSuccess) onSuccess();
  } else if (onFailure) {
    onFailure(answer.msg);
  }
  co_return answer;
}
}  // namespace

QCoro::Task<Model<Empty>> EmailApi::getCaptcha(QString email, bool retrievePassword, Success onSuccess,
                                               Failure onFailure) {
  HttpOptions<Empty> options;
  // The flag goes out as text, so the forgotten-password flow sends is_retrieve_password=true and
  // every other flow sends false.
  options.queryParams = {{QStringLiteral("email"), email},
                         {QStringLiteral("is_retrieve_password"),
                          retrievePassword ? QStringLiteral("true") : QStringLiteral("false")}};
  auto request = settle(Http::get(QStringLiteral("/api/email/code"), &emptyConverter, std::move(options)),
                        std::move(onSuccess), std::move(onFailure));
  co_return co_await request;
}

QCoro::Task<Model<Empty>> EmailApi::verifyEmail(QString email, QString code, Success onSuccess,
                                                Failure onFailure) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
  auto request = settle(Http::post(QStringLiteral("/api/verify_code"), &emptyConverter, std::move(options)),
                        std::move(onSuccess), std::move(onFailure));
  co_return co_await request;
}

QCoro::Task<Model<Empty>> EmailApi::bindEmail(QString email, QString code, Success onSuccess,
                                              Failure onFailure) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
  // Binding uses PUT on its own path, while checking the same email and code pair uses POST
  // /api/verify_code.
  auto request = settle(Http::put(QStringLiteral("/api/user/bindEmail"), &emptyConverter, std::move(options)),
                        std::move(onSuccess), std::move(onFailure));
  co_return co_await request;
}
