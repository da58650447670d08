#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/recommend_ad_res_list.h"

class AdApi {
 public:
  // One page of the recommendations of category `typeId`.
  static QCoro::Task<Model<PageModel<RecommendADResList>>> getArticleList(int page, int limit, int typeId);
};
