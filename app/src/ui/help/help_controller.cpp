#include "ui/help/help_controller.h"

#include <QPointer>

#include "api/basic/help_article_api.h"
#include "api/basic/type_tab_api.h"

QCoro::Task<void> HelpController::startTask() {
  m_loading = true;
  emit changed();
  QPointer<HelpController> self(this);
  const Model<TabType> answer = co_await TypeTabApi::getHelpType();
  if (!self) co_return;
  m_loading = false;
  if (answer.ok() && !answer.data.list.isEmpty()) {
    QVariantList categories;
    for (const TabTypeList &c : answer.data.list) categories << c.toMap();
    m_categories = categories;
    m_selectedIndex = 0;
    m_selectedId = answer.data.list.first().id;
    emit changed();
    co_await loadArticles(m_selectedId);
    co_return;
  }
  emit changed();
}

void HelpController::select(int index) {
  if (index < 0 || index >= m_categories.size()) return;
  m_selectedIndex = index;
  m_selectedId = m_categories.at(index).toMap().value(QStringLiteral("id")).toInt();
  emit changed();
  loadArticles(m_selectedId);
}

QCoro::Task<void> HelpController::loadArticles(int catId) {
  QPointer<HelpController> self(this);
  const Model<HelpArticleRes> answer = co_await HelpArticleApi::getArticleList(catId);
  if (!self || !answer.ok()) co_return;
  QVariantList articles;
  for (const HelpArticleResList &a : answer.data.list) articles << a.toMap();
  m_articles = articles;
  emit changed();
}
