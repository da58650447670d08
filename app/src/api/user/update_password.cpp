#include "api/user/update_password.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> UpdatePassword::update(QString password, QString newPassword,
                                                 std::function<void()> onSuccess,
                                                 std::function<void(const QString &)> onFailure) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("password"), password}, {QStringLiteral("new_password"), newPassword}};
  options.callback200 = [onSuccess](const Empty &) {
    if (onSuccess) onSuccess();
  };
  options.callbackOther = [onFailure](const Empty &, const QString &msg) {
    if (onFailure) onFailure(msg);
  };
  auto request = Http::put(QStringLiteral("/api/user/password"), &emptyConverter, std::move(options));
  co_return co_await request;
}
