#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"
#include "records/share_link_type.h"

class ShareLinkApi {
 public:
  // GET "/api/config/share_link": the member's invitation link.
  static QCoro::Task<Model<ShareLinkType>> getLink();
};
