/*
 * Fetches share totals by a bare GET, parsed with UserShareTotal::fromMap.
 */
#include "api/share/share_total_api.h"

#include "api/http.h"

QCoro::Task<Model<UserShareTotal>> ShareTotalApi::get() {
  co_return co_await Http::get(QStringLiteral("/api/user_share/total"), &UserShareTotal::fromMap);
}
