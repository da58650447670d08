/*
 * One coroutine fetches the ticket list, turns each ticket into a map with an added "dot" flag,
 * and publishes the rows. `loading` stays true until the first answer, and a failed answer keeps
 * the rows already held.
 */
#include "ui/message/message_controller.h"

#include <QPointer>

#include "api/feedback/feedback_api.h"

QCoro::Task<void> MessageController::loadTask() {
  QPointer<MessageController> self(this);
  const Model<TicketListType> answer = co_await FeedbackApi::getTicketList();
  // The controller may be destroyed while the request is under way; the guard stops before any
  // member is touched.
  if (!self) co_return;
  if (answer.ok()) {
    QVariantList rows;
    for (const TicketListTypeList &t : answer.data.list) {
      QVariantMap row = t.toMap();
      row.insert(QStringLiteral("dot"), t.isRead == 1);
      rows << row;
    }
    m_tickets = rows;
  }
  m_loading = false;
  emit changed();
}
