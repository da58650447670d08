/*
 * Claims the share reward with a body-less POST whose data emptyConverter discards.
 */
#include "api/share/share_reward_api.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> ShareRewardApi::post() {
  co_return co_await Http::post(QStringLiteral("/api/user_share/receive"), &emptyConverter);
}
