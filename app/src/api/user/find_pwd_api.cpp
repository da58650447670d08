/*
 * Resets a forgotten password with a PUT carrying the email, the code and the new password. It
 * then calls onSuccess, or onFailure with msg, according to the envelope's code, and returns the
 * envelope either way.
 */
#include "api/user/find_pwd_api.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> FindPwdApi::findPwd(QString email, QString code, QString password,
                                              std::function<void()> onSuccess,
                                              std::function<void(const QString &)> onFailure) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("email"), email},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("password"), password}};
  auto request = Http::put(QStringLiteral("/api/password"), &emptyConverter, std::move(options));
  const Model<Empty> answer = co_await request;
  // A refusal arrives with HTTP 200: only the envelope's code says the password changed.
  if (answer.ok()) {
    if (onSuccess) onSuccess();
  } else if (onFailure) {
    // A transport failure yields code 0 and an empty msg, so it lands here with "".
    onFailure(answer.msg);
  }
  co_return answer;
}
