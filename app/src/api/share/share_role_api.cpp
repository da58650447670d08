/*
 * Fetches the reward rules by a bare GET, parsed with ShareRoleType::fromMap.
 */
#include "api/share/share_role_api.h"

#include "api/http.h"

QCoro::Task<Model<ShareRoleType>> ShareRoleApi::getRole() {
  co_return co_await Http::get(QStringLiteral("/api/user_share/reward_rule"), &ShareRoleType::fromMap);
}
