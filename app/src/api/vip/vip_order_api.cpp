/*
 * Fetches one page of orders by GET. It wraps OrderTypeList::fromMap in a PageModel converter,
 * which skips list entries that are not objects, and sends page, limit and then the extra pairs.
 */
#include "api/vip/vip_order_api.h"

QCoro::Task<Model<PageModel<OrderTypeList>>> VipOrderApi::get(int page, int limit, QueryParams extra) {
  const Converter<PageModel<OrderTypeList>> converter =
      PageModel<OrderTypeList>::converter(&OrderTypeList::fromMap);
  HttpOptions<PageModel<OrderTypeList>> options;
  options.queryParams.append({QStringLiteral("page"), QString::number(page)});
  options.queryParams.append({QStringLiteral("limit"), QString::number(limit)});
  // The extra pairs follow the fixed ones, so page 2, limit 20 and extra {state, 1} append page=2,
  // limit=20, state=1 in that order.
  options.queryParams.append(extra);
  co_return co_await Http::get(QStringLiteral("/api/payment/order/list"), converter, options);
}
