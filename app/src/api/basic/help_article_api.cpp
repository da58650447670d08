/*
 * Reads "/api/article" in three ways, told apart only by the query: a category id, type "2", or
 * is_show_price "1". Each call moves its caller's callback into the options, and Http runs it only
 * when the status is 200.
 */
#include "api/basic/help_article_api.h"

#include "api/http.h"

QCoro::Task<Model<HelpArticleRes>> HelpArticleApi::getArticleList(
    int catId, std::function<void(const HelpArticleRes &)> callback200) {
  HttpOptions<HelpArticleRes> options;
  options.queryParams.append({QStringLiteral("cat_id"), QString::number(catId)});
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/article"), &HelpArticleRes::fromMap, options);
}

QCoro::Task<Model<HelpArticleRes>> HelpArticleApi::getAnnoList(
    std::function<void(const HelpArticleRes &)> callback200) {
  HttpOptions<HelpArticleRes> options;
  // QueryParams holds string pairs, so the type goes as the text "2" and not as a number.
  options.queryParams.append({QStringLiteral("type"), QStringLiteral("2")});
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/article"), &HelpArticleRes::fromMap, options);
}

QCoro::Task<Model<PageModel<QVariantMap>>> HelpArticleApi::getPriceArticleList(
    std::function<void(const PageModel<QVariantMap> &)> callback200) {
  // The identity lambda makes PageModel's converter pass every entry through unchanged, so each
  // price article stays the raw map the service sent.
  const Converter<PageModel<QVariantMap>> converter =
      PageModel<QVariantMap>::converter([](const QVariantMap &map) { return map; });
  HttpOptions<PageModel<QVariantMap>> options;
  options.queryParams.append({QStringLiteral("is_show_price"), QStringLiteral("1")});
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/article"), converter, options);
}
