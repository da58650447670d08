/*
 * Fetches the membership comparison table by GET. callback200 is moved into HttpOptions, and
 * Http::get alone decides when it runs; an empty default passes through unchanged.
 */
#include "api/vip/member_privilege_api.h"

#include "api/http.h"

QCoro::Task<Model<MemberPrivilegeType>> MemberPrivilegeApi::getList(
    std::function<void(const MemberPrivilegeType &)> callback200) {
  HttpOptions<MemberPrivilegeType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/payment/member_privilege_compare"),
                               &MemberPrivilegeType::fromMap, options);
}
