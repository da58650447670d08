/*
 * Sells memberships: public routes list plans, payment channels and the privilege table, and
 * signed-in routes create orders, report their state and page through them. An order is created
 * from a plan and channel with a random order number, then paid on the checkout page, whose POST
 * calls markPaid. markPaid moves an order from state 1 to state 2 and, in the same transaction,
 * raises the buyer's level and extends the expiry. orderRow is the only way orders are looked up,
 * so its number pattern applies to every route.
 */
#include "payment_routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include "account_routes.h"
#include "api_server.h"
#include "database.h"
#include "password_hasher.h"

namespace {

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// "month" and any unknown cycle both mean 30 days.
qint64 cycleDays(const QString &cycle) {
  if (cycle == QLatin1String("week")) return 7;
  if (cycle == QLatin1String("quarter")) return 90;
  if (cycle == QLatin1String("year")) return 365;
  return 30;
}

QJsonObject plan(Database &db, qint64 id) { return db.contentItem(QStringLiteral("plans"), id); }

// An unknown cycle yields an empty label.
QString cycleLabel(const QString &cycle, bool english) {
  static const QHash<QString, std::pair<QString, QString>> labels{
      {"week", {QStringLiteral("周卡"), QStringLiteral("Weekly")}},
      {"month", {QStringLiteral("月卡"), QStringLiteral("Monthly")}},
      {"quarter", {QStringLiteral("季卡"), QStringLiteral("Quarterly")}},
      {"year", {QStringLiteral("年卡"), QStringLiteral("Yearly")}}};
  const auto l = labels.value(cycle);
  return english ? l.second : l.first;
}

// Numbers that do not match 8 to 40 upper-case letters or digits never reach the query and look
// the same as a missing order.
QVariantMap orderRow(Database &db, const QString &orderNo) {
  static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{8,40}$"));
  if (!re.match(orderNo).hasMatch()) return {};
  return db.row(QStringLiteral("SELECT * FROM orders WHERE order_no = ?"), {orderNo});
}

}  // namespace

bool PaymentRoutes::markPaid(Database &db, const QString &orderNo) {
  const QVariantMap order = orderRow(db, orderNo);
  // Only an order in state 1 can be paid; a paid order or an unknown number returns false.
  if (order.isEmpty() || order.value("state").toInt() != 1) return false;
  const QVariantMap user =
      db.row(QStringLiteral("SELECT * FROM users WHERE id = ?"), {order.value("user_id")});
  if (user.isEmpty()) return false;
  const int boughtLevel = order.value("tier").toInt() + 1;  // tier 1 → VIP (2), tier 2 → SVIP (3)
  const int current = AccountRoutes::effectiveVipType(user);
  // A member whose effective level is at least 2 gets the new time added after the later of now
  // and the current expiry: with 10 days left, a "quarter" ends 100 days from now. Anyone else
  // starts from now.
  const qint64 from = current >= 2 ? qMax(now(), user.value("expire_at").toLongLong()) : now();
  const qint64 expire = from + cycleDays(order.value("cycle").toString()) * 86400;
  // Both updates commit together; the order update also requires state 1, and any exception rolls
  // back and is rethrown.
  db.transaction();
  try {
    db.exec(QStringLiteral("UPDATE orders SET state = 2, paid_at = ? WHERE id = ? AND state = 1"),
            {now(), order.value("id")});
    // qMax keeps the higher level, so buying VIP while SVIP keeps SVIP and only extends the
    // expiry.
    db.exec(QStringLiteral("UPDATE users SET vip_type = ?, expire_at = ?, cycle = ? WHERE id = ?"),
            {qMax(current, boughtLevel), expire, order.value("cycle"), user.value("id")});
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
  return true;
}

void PaymentRoutes::install(ApiServer &server) {
  using A = ApiServer;

  // Plans are listed unlocalized; appstore_product_id is always a string, empty when the plan has
  // none.
  server.api("GET", "/api/payment/vip_config", A::Public, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray list;
    for (const QJsonObject &p : ctx.env->db->content(QStringLiteral("plans")))
      list.append(QJsonObject{{"appstore_product_id", p.value("appstore_product_id").toString()},
                              {"cycle", p.value("cycle")},
                              {"discount_price", p.value("discount_price")},
                              {"id", p.value("id")},
                              {"original_price", p.value("original_price")},
                              {"type", p.value("type")}});
    return QJsonObject{{"vip_configs", list}};
  });

  server.api("GET", "/api/payment/channel", A::Public, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray list;
    for (const QJsonObject &c : ctx.env->db->content(QStringLiteral("channels"))) {
      const QJsonObject l = localizeObject(c, ctx.english);
      list.append(QJsonObject{{"id", l.value("id")},
                              {"logo", ctx.env->baseUrl + l.value("logo").toString()},
                              {"name", l.value("name")},
                              {"remark", l.value("remark")}});
    }
    return QJsonObject{{"list", list}};
  });

  server.api("POST", "/api/payment/pay/vipCard", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    // Both ids must name existing content items, or the request fails with 400 before an order is
    // made.
    const qint64 channelId = ctx.integer("channel_id");
    const qint64 planId = ctx.integer("vip_config_id");
    if (db.contentItem(QStringLiteral("channels"), channelId).isEmpty())
      refuse(400, QStringLiteral("请选择支付方式"), QStringLiteral("Please choose a payment method"));
    const QJsonObject p = plan(db, planId);
    if (p.isEmpty()) refuse(400, QStringLiteral("套餐不存在"), QStringLiteral("No such plan"));
    // "BRV", the local date and 16 upper-case hex characters make 27 characters, which fits
    // orderRow's pattern.
    const QString orderNo = QStringLiteral("BRV") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd")) +
                            QString::fromLatin1(PasswordHasher::randomBytes(8).toHex().toUpper());
    // Amount, cycle and tier are copied from the plan at creation, so later plan edits leave the
    // order as it is; the amount is the integer discount price as text.
    db.exec(QStringLiteral(
                "INSERT INTO orders(order_no, user_id, plan_id, channel_id, amount, cycle, tier, created_at)"
                " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
            {orderNo, ctx.userId(), planId, channelId, QString::number(p.value("discount_price").toInt()),
             p.value("cycle").toString(), p.value("type").toInt(), now()});
    return QJsonObject{{"message", ctx.tr(QStringLiteral("订单已创建"), QStringLiteral("Order created"))},
                       {"order_id", orderNo},
                       {"pay_page_url", ctx.env->baseUrl + QStringLiteral("/pay/") + orderNo},
                       {"pay_qr_url", QString()}};
  });

  server.api("GET", "/api/payment/order/state", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // Another user's order gets the same 404 as a missing one.
    const QVariantMap order = orderRow(*ctx.env->db, ctx.queryText("id", true, 64).trimmed());
    if (order.isEmpty() || order.value("user_id").toLongLong() != ctx.userId())
      refuse(404, QStringLiteral("订单不存在"), QStringLiteral("No such order"));
    const int state = order.value("state").toInt();
    // State 2 reads as paid; every other state reads as not paid.
    return QJsonObject{{"message", state == 2 ? ctx.tr(QStringLiteral("已支付"), QStringLiteral("Paid"))
                                              : ctx.tr(QStringLiteral("未支付"), QStringLiteral("Not paid"))},
                       {"state", state}};
  });

  server.api("GET", "/api/payment/order/list", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const auto [page, limit] = ctx.paging();
    // The total counts all of the user's orders whatever the page; page 2 with limit 20 reads rows
    // at offset 20, newest first.
    const qint64 total =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE user_id = ?"), {ctx.userId()})
            .toLongLong();
    QJsonArray list;
    for (const auto &o :
         db.rows(QStringLiteral("SELECT * FROM orders WHERE user_id = ? ORDER BY id DESC LIMIT ? OFFSET ?"),
                 {ctx.userId(), limit, qint64(page - 1) * limit}))
      list.append(QJsonObject{{"amount", o.value("amount").toString()},
                              {"create_time", formatTime(o.value("created_at").toLongLong())},
                              {"cycle", o.value("cycle").toString()},
                              {"id", o.value("order_no").toString()},
                              {"remark", QString()},
                              {"state", o.value("state").toInt()},
                              {"type", QString::number(o.value("tier").toInt())}});
    return QJsonObject{{"total", total}, {"list", list}};
  });

  server.api("GET", "/api/payment/member_privilege_compare", A::Public, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray lists;
    for (const QJsonObject &r : ctx.env->db->content(QStringLiteral("privileges")))
      lists.append(localizeObject(r, ctx.english));
    return QJsonObject{{"lists", lists}};
  });

  // The checkout page a browser opens from the client. The order number is long and random, so knowing it is
  // what lets a page pay for it.
  const auto checkout = [](ApiContext &ctx, bool pay) -> QHttpServerResponse {
    Database &db = *ctx.env->db;
    // The order number is everything after "/pay/".
    const QString orderNo = ctx.path.mid(QStringLiteral("/pay/").size());
    QVariantMap order = orderRow(db, orderNo);
    if (order.isEmpty())
      return ApiServer::html(
          QStringLiteral("<!doctype html><title>Not found</title><p>Order not found / 订单不存在</p>"), 404);
    if (pay) {
      // markPaid's result is ignored and the order is read again, so a repeated POST on a paid
      // order just shows it as paid.
      markPaid(db, orderNo);
      order = orderRow(db, orderNo);
    }
    // Tier 1 shows as VIP; any other tier shows as SVIP.
    const QString tier = order.value("tier").toInt() == 1 ? QStringLiteral("VIP") : QStringLiteral("SVIP");
    const bool paid = order.value("state").toInt() == 2;
    // Every value from the order goes through ApiServer::escape before it enters the HTML.
    QString html = QStringLiteral(
                       "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>Brevane "
                       "收银台 / Checkout</title>"
                       "<link rel=\"stylesheet\" href=\"/static/site.css\"></head><body><main class=\"card\">"
                       "<h1>Brevane 收银台 · Checkout</h1>"
                       "<p>订单号 / Order: <code>%1</code></p>"
                       "<p>套餐 / Plan: %2 %3 · %4</p>"
                       "<p class=\"amount\">$%5</p>")
                       .arg(ApiServer::escape(orderNo), tier,
                            ApiServer::escape(cycleLabel(order.value("cycle").toString(), false)),
                            ApiServer::escape(cycleLabel(order.value("cycle").toString(), true)),
                            ApiServer::escape(order.value("amount").toString()));
    if (paid) {
      html += QStringLiteral(
          "<p class=\"ok\">支付成功，请回到客户端点击“已完成”。<br>Payment complete. Return to the app and "
          "press "
          "“Completed”.</p>");
    } else {
      // The form posts back to the same URL, which reaches the POST route below and pays.
      html +=
          QStringLiteral(
              "<form method=\"post\" action=\"/pay/%1\"><button type=\"submit\">支付 / Pay</button></form>"
              "<p class=\"note\">演示收银台：不会产生任何真实扣款。<br>Demo checkout: no real money is "
              "charged.</p>")
              .arg(ApiServer::escape(orderNo));
    }
    html += QStringLiteral("</main></body></html>");
    return ApiServer::html(html);
  };
  // GET only shows the order; POST pays it, then shows it.
  server.page("GET", "/pay/*", [checkout](ApiContext &ctx) { return checkout(ctx, false); });
  server.page("POST", "/pay/*", [checkout](ApiContext &ctx) { return checkout(ctx, true); });
}
