#include "api/user/update_password.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> UpdatePassword::update(QString password, QString newPassword,
                                                 std::function<void()> onSuccess,
                                                 std::function<void(const QString &)> onFailure) {
  HttpOptions<Empty> options;
  options.body =
      QVariantMap{{QStringLiteral("password"), password}, {QStringLiteral("new_password"), newPassword}};
  auto request = Http::put(QStringLiteral("/api/user/password"), &emptyConverter, std::move(options));
  const Model<Empty> answer = co_await request;
  // A refusal (a wrong old password) arrives with HTTP 200: only the envelope's code says it changed.
  if (answer.ok()) {
    if (onSuccess) onSuccess();
  } else if (onFailure) {
    onFailure(answer.msg);
  }
  co_return answer;
}
