#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/help_article_res.h"

// Article lists of "/api/article": one endpoint, selected by the query.
class HelpArticleApi {
 public:
  // The handbook's articles of one category.
  static QCoro::Task<Model<HelpArticleRes>> getArticleList(
      int catId, std::function<void(const HelpArticleRes &)> callback200 = {});
  // Announcements: articles of type "2".
  static QCoro::Task<Model<HelpArticleRes>> getAnnoList(
      std::function<void(const HelpArticleRes &)> callback200 = {});
  // The price questions shown with the membership privileges (maps with "id", "title", "content").
  static QCoro::Task<Model<PageModel<QVariantMap>>> getPriceArticleList(
      std::function<void(const PageModel<QVariantMap> &)> callback200 = {});
};
