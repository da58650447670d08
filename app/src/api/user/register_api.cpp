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
  co_return co_await Http::post(QStringLiteral("/api/register"), &Register::fromMap,
                                {.body = body, .callback200 = std::move(callback200),
                                 .callbackOther = std::move(callbackOther)});
}
