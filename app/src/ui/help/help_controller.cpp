/*
 * Loads the help categories and then the selected category's articles. Each request gets a number,
 * so only the newest answer of its kind is applied. startTask chooses which category to show, and
 * select() or a language change after start reloads.
 */
#include "ui/help/help_controller.h"

#include <QPointer>

#include "api/basic/help_article_api.h"
#include "api/basic/type_tab_api.h"
#include "store/locale_provider.h"

HelpController::HelpController(QObject *parent) : QObject(parent) {
  // Before start() nothing has been loaded, so a language change at that point asks for nothing.
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, [this] {
    if (m_started) startTask();
  });
}

QCoro::Task<void> HelpController::startTask() {
  m_started = true;
  const quint64 request = ++m_categoriesRequest;
  // The loading flag is raised only when no categories are shown yet; a reload keeps the old pills
  // visible.
  if (m_categories.isEmpty()) {
    m_loading = true;
    emit changed();
  }
  QPointer<HelpController> self(this);
  const Model<TabType> answer = co_await TypeTabApi::getHelpType();
  if (!self || request != m_categoriesRequest) co_return;
  m_loading = false;
  if (answer.ok() && !answer.data.list.isEmpty()) {
    QVariantList categories;
    int kept = 0;
    for (const TabTypeList &c : answer.data.list) {
      // Finds the previously selected id in the new list. If it is gone, or this is the first
      // load, index 0 is selected. Example: a selected id at position 2 stays at 2 after a reload.
      if (!m_categories.isEmpty() && c.id == m_selectedId) kept = int(categories.size());
      categories << c.toMap();
    }
    m_categories = categories;
    m_selectedIndex = kept;
    m_selectedId = answer.data.list.at(kept).id;
    emit changed();
    co_await loadArticles(m_selectedId);
    co_return;
  }
  // A failed or empty answer keeps the old categories and only clears loading.
  emit changed();
}

void HelpController::select(int index) {
  if (index < 0 || index >= m_categories.size()) return;
  m_selectedIndex = index;
  // The id is read back from the category map, so articles are requested by the service's id
  // rather than by the pill's position.
  m_selectedId = m_categories.at(index).toMap().value(QStringLiteral("id")).toInt();
  emit changed();
  loadArticles(m_selectedId);
}

QCoro::Task<void> HelpController::loadArticles(int catId) {
  const quint64 request = ++m_articlesRequest;
  QPointer<HelpController> self(this);
  const Model<HelpArticleRes> answer = co_await HelpArticleApi::getArticleList(catId);
  if (!self || request != m_articlesRequest || !answer.ok()) co_return;
  QVariantList articles;
  for (const HelpArticleResList &a : answer.data.list) articles << a.toMap();
  m_articles = articles;
  emit changed();
}
