/*
 * Serves the order history's paged list by fetching one page of the user's orders asynchronously
 * and handing it to the ScrollListPager that asked. The static helpers turn an order's state
 * number into words and a theme colour name, and build a row title from tier and cycle.
 */
#include "ui/order/order_controller.h"

#include "api/vip/vip_order_api.h"
#include "ui/components/scroll_list_pager.h"
#include "ui/components/ui_helpers.h"

// The pager is wrapped in a QPointer before the coroutine starts, so that after the await a
// destroyed pager reads as null instead of dangling; the returned task is not awaited here.
void OrderController::fetch(ScrollListPager *pager, int requestId, int page, int pageSize) {
  fetchTask(QPointer<ScrollListPager>(pager), requestId, page, pageSize);
}

QCoro::Task<void> OrderController::fetchTask(QPointer<ScrollListPager> pager, int requestId, int page,
                                             int pageSize) {
  const auto model = co_await VipOrderApi::get(page, pageSize);
  if (!pager) co_return;
  QVariantList list;
  for (const auto &order : model.data.list) list << order.toMap();
  // requestId goes back unchanged together with the response code and total, even when the list is
  // empty.
  pager->deliver(requestId, model.code, list, model.data.total);
}

QVariantMap OrderController::showOrderState(int state) {
  switch (state) {
    case 1:
      return {{QStringLiteral("text"), tr("(未支付)")}, {QStringLiteral("color"), QStringLiteral("danger")}};
    case 2:
      return {{QStringLiteral("text"), tr("(已支付)")}, {QStringLiteral("color"), QStringLiteral("success")}};
    case 3:
      return {{QStringLiteral("text"), tr("(已取消)")},
              {QStringLiteral("color"), QStringLiteral("textMuted")}};
    default:
      return {{QStringLiteral("text"), QString()}, {QStringLiteral("color"), QString()}};
  }
}

QString OrderController::tierText(const QString &type) {
  // Any type other than "1", including an empty string, reads as SVIP.
  return type == QLatin1String("1") ? QStringLiteral("VIP") : QStringLiteral("SVIP");
}

QString OrderController::title(const QString &type, const QString &cycle) {
  return tierText(type) + QLatin1Char(' ') + UiHelpers::showTextCycle(cycle);
}
