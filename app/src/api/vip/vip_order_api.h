#pragma once

#include <qcoro/qcorotask.h>

#include "api/http.h"
#include "api/model.h"
#include "records/order_type_list.h"

// The signed-in user's orders, newest first, one page at a time.
class VipOrderApi {
 public:
  // `extra` pairs follow "page" and "limit" in the query.
  static QCoro::Task<Model<PageModel<OrderTypeList>>> get(int page, int limit, QueryParams extra = {});
};
