/*
 * Fetches the invitation link by a bare GET, parsed with ShareLinkType::fromMap.
 */
#include "api/share/share_link_api.h"

#include "api/http.h"

QCoro::Task<Model<ShareLinkType>> ShareLinkApi::getLink() {
  co_return co_await Http::get(QStringLiteral("/api/config/share_link"), &ShareLinkType::fromMap);
}
