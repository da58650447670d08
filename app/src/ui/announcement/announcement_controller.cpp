/*
 * Loads the announcement list once and turns each article's HTML into plain text for the cards. It
 * then publishes the list and passes its count to the user store.
 */
#include "ui/announcement/announcement_controller.h"

#include <QPointer>
#include <QTextDocumentFragment>

#include "api/basic/help_article_api.h"
#include "store/user_info_provider.h"

QString AnnouncementController::plainText(const QString &html) {
  return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

QCoro::Task<void> AnnouncementController::startTask() {
  QPointer<AnnouncementController> self(this);
  const Model<HelpArticleRes> answer = co_await HelpArticleApi::getAnnoList();
  // The controller may be destroyed while the request waits, so nothing after this point may touch
  // it.
  if (!self) co_return;
  m_loading = false;
  if (answer.ok()) {
    QVariantList items;
    for (const HelpArticleResList &a : answer.data.list) {
      QVariantMap item = a.toMap();
      item.insert(QStringLiteral("text"), plainText(a.content));
      items << item;
    }
    m_items = items;
    UserInfoProvider::instance()->setNotifyNmber(int(answer.data.list.size()));
  }
  emit changed();
}
