#include "api/user/login_api.h"

#include "api/http.h"

QCoro::Task<Model<LoginType>> LoginApi::autoLoginApi() {
  co_return co_await Http::post(QStringLiteral("/api/auto_login"), &LoginType::fromMap);
}
