/*
 * Fetches the signed-in user's profile by a bare GET, parsed with UserInfoType::fromMap.
 */
#include "api/user/user_info_api.h"

#include "api/http.h"

QCoro::Task<Model<UserInfoType>> UserInfoApi::getInfo() {
  co_return co_await Http::get(QStringLiteral("/api/user"), &UserInfoType::fromMap);
}
