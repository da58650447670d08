/*
 * Fetches one page of recommendations. The page, the limit and the category id go as query
 * parameters in that order. PageModel's converter reads each entry of the page with
 * RecommendADResList::fromMap.
 */
#include "api/basic/ad_api.h"

#include "api/http.h"

QCoro::Task<Model<PageModel<RecommendADResList>>> AdApi::getArticleList(int page, int limit, int typeId) {
  const Converter<PageModel<RecommendADResList>> converter =
      PageModel<RecommendADResList>::converter(&RecommendADResList::fromMap);
  HttpOptions<PageModel<RecommendADResList>> options;
  options.queryParams.append({QStringLiteral("page"), QString::number(page)});
  options.queryParams.append({QStringLiteral("limit"), QString::number(limit)});
  options.queryParams.append({QStringLiteral("type_id"), QString::number(typeId)});
  co_return co_await Http::get(QStringLiteral("/api/ad"), converter, options);
}
