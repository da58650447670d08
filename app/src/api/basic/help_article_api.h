#pragma once

#include <qcoro/qcorotask.h>

#include <QVariantMap>
#include <functional>

#include "api/model.h"

// Article lists of "/api/article". The session store only counts announcements, so their items stay maps
// here.
class HelpArticleApi {
 public:
  // Announcements: articles of type "2".
  static QCoro::Task<Model<PageModel<QVariantMap>>> getAnnoList(
      std::function<void(const PageModel<QVariantMap> &)> callback200 = {});
  // The price questions shown with the membership privileges (maps with "id", "title", "content").
  static QCoro::Task<Model<PageModel<QVariantMap>>> getPriceArticleList(
      std::function<void(const PageModel<QVariantMap> &)> callback200 = {});
};
