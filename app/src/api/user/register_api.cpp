#include "api/user/register_api.h"

#include "api/http.h"

// Creates an account by POSTing the form's five fields and parsing the envelope with
// Register::fromMap. On code 200 onSuccess gets the data; otherwise onFailure gets the data and
// msg. Each callback runs only if set, and the envelope is returned in both cases.
QCoro::Task<Model<Register>> RegisterApi::registerAccount(
    Form form, std::function<void(const Register &)> onSuccess,
    std::function<void(const Register &, const QString &)> onFailure) {
  HttpOptions<Register> options;
  // share_digital_id is always sent, as "" when no invitation was entered.
  options.body = QVariantMap{{QStringLiteral("digital_id"), form.digitalId},
                             {QStringLiteral("password"), form.password},
                             {QStringLiteral("email"), form.email},
                             {QStringLiteral("code"), form.code},
                             {QStringLiteral("share_digital_id"), form.shareDigitalId}};
  auto request = Http::post(QStringLiteral("/api/register"), &Register::fromMap, std::move(options));
  const Model<Register> answer = co_await request;
  // A refusal (a wrong code, a taken address) arrives with HTTP 200: only the envelope's code says the
  // account exists.
  if (answer.ok()) {
    if (onSuccess) onSuccess(answer.data);
  } else if (onFailure) {
    // The data here is whatever Register::fromMap read, built from an empty map when the answer
    // had no data object.
    onFailure(answer.data, answer.msg);
  }
  co_return answer;
}
