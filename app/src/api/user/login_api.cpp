/*
 * Signs in by POST, either with no body for the automatic login or with an account and password.
 * Both calls parse the data with LoginType::fromMap.
 */
#include "api/user/login_api.h"

#include "api/http.h"

QCoro::Task<Model<LoginType>> LoginApi::autoLoginApi() {
  co_return co_await Http::post(QStringLiteral("/api/auto_login"), &LoginType::fromMap);
}

QCoro::Task<Model<LoginType>> LoginApi::login(QString account, QString password) {
  HttpOptions<LoginType> options;
  // The account and password are sent exactly as given, with no trimming or checks here.
  options.body = QVariantMap{{QStringLiteral("account"), account}, {QStringLiteral("password"), password}};
  auto request = Http::post(QStringLiteral("/api/login"), &LoginType::fromMap, std::move(options));
  co_return co_await request;
}
