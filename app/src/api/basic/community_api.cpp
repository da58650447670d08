/*
 * Fetches the community record with one GET of "/api/community" that has no parameters.
 */
#include "api/basic/community_api.h"

#include "api/http.h"

QCoro::Task<Model<CommunityType>> CommunityApi::getCommunity() {
  co_return co_await Http::get(QStringLiteral("/api/community"), &CommunityType::fromMap);
}
