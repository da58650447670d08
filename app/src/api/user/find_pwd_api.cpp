#include "api/user/find_pwd_api.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> FindPwdApi::findPwd(QString email, QString code, QString password,
                                              std::function<void()> onSuccess,
                                              std::function<void(const QString &)> onFailure) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("email"), email},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("password"), password}};
  options.callback200 = [onSuccess](const Empty &) {
    if (onSuccess) onSuccess();
  };
  options.callbackOther = [onFailure](const Empty &, const QString &msg) {
    if (onFailure) onFailure(msg);
  };
  auto request = Http::put(QStringLiteral("/api/password"), &emptyConverter, std::move(options));
  co_return co_await request;
}
