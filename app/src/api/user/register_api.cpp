#include "api/user/register_api.h"

#include "api/http.h"

QCoro::Task<Model<Register>> RegisterApi::registerAccount(
    Form form, std::function<void(const Register &)> callback200,
    std::function<void(const Register &, const QString &)> callbackOther) {
  const QVariantMap body{{QStringLiteral("digital_id"), form.digitalId},
                         {QStringLiteral("password"), form.password},
                         {QStringLiteral("email"), form.email},
                         {QStringLiteral("code"), form.code},
                         {QStringLiteral("share_digital_id"), form.shareDigitalId}};
  HttpOptions<Register> options;
  options.body = body;
  options.callback200 = std::move(callback200);
  options.callbackOther = std::move(callbackOther);
  auto request = Http::post(QStringLiteral("/api/register"), &Register::fromMap, std::move(options));
  co_return co_await request;
}
