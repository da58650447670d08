/*
 * Fills the membership page's two lists, the privilege table and the price articles. Each comes
 * from its own request and is applied through a callback. It also keeps which article entries are
 * expanded, keyed by the article id's string form.
 */
#include "ui/vip/vip_description_controller.h"

#include <QPointer>

#include "api/basic/help_article_api.h"
#include "api/vip/member_privilege_api.h"

void VipDescriptionController::load() {
  // Both requests start without waiting for each other, and each list updates whenever its own
  // answer arrives.
  loadArticles();
  loadPrivileges();
}

QCoro::Task<void> VipDescriptionController::loadPrivileges() {
  QPointer<VipDescriptionController> self(this);
  // The callback checks the guarded pointer, because the controller may be deleted before the
  // answer arrives.
  std::function<void(const MemberPrivilegeType &)> onRows = [self](const MemberPrivilegeType &type) {
    if (self) self->applyPrivileges(type);
  };
  co_await MemberPrivilegeApi::getList(onRows);
}

QCoro::Task<void> VipDescriptionController::loadArticles() {
  QPointer<VipDescriptionController> self(this);
  std::function<void(const PageModel<QVariantMap> &)> onArticles =
      [self](const PageModel<QVariantMap> &page) {
        if (!self) return;
        QVariantList list;
        for (const auto &a : page.list) list << a;
        self->applyArticles(list);
      };
  co_await HelpArticleApi::getPriceArticleList(onArticles);
}

void VipDescriptionController::applyPrivileges(const MemberPrivilegeType &type) {
  QVariantList rows;
  // Each service row becomes one map with one cell per tier, built from that tier's value and the
  // row's unit.
  for (const auto &r : type.lists)
    rows << QVariantMap{{QStringLiteral("id"), r.id},
                        {QStringLiteral("itemName"), r.itemName},
                        {QStringLiteral("normal"), cell(r.normalUser, r.unit)},
                        {QStringLiteral("vip"), cell(r.vipUser, r.unit)},
                        {QStringLiteral("svip"), cell(r.svipUser, r.unit)}};
  m_rows = rows;
  emit rowsChanged();
}

void VipDescriptionController::applyArticles(const QVariantList &articles) {
  QVariantList list;
  for (const QVariant &a : articles) {
    const QVariantMap m = a.toMap();
    // Only id, title and content are kept. A missing title or content becomes an empty string.
    list << QVariantMap{{QStringLiteral("id"), m.value(QStringLiteral("id"))},
                        {QStringLiteral("title"), m.value(QStringLiteral("title")).toString()},
                        {QStringLiteral("content"), m.value(QStringLiteral("content")).toString()}};
  }
  m_articles = list;
  emit articlesChanged();
}

bool VipDescriptionController::isOpen(const QVariant &articleId) const {
  // Keys are string forms, so an id of 5 and "5" share one entry. An id never toggled reads as
  // closed.
  return m_open.value(articleId.toString()).toBool();
}

void VipDescriptionController::toggle(const QVariant &articleId) {
  // Toggling inserts the flipped state, so the first toggle of an id opens it.
  m_open.insert(articleId.toString(), !isOpen(articleId));
  emit openMapChanged();
}

QVariantList VipDescriptionController::columnWeights(bool english) {
  if (english) return {0.34, 0.2, 0.22, 0.24};
  return {0.26, 0.2, 0.24, 0.3};
}
