/*
 * Each rule is reached through a static function or through a controller made on the stack, fed
 * plain values or hand-built config and privilege records. The _data functions pair inputs with
 * the expected text or values row by row. The countdown is moved with advanceCountdownForTests
 * instead of waiting in real time. Plan choice is driven through applyPlans, using plans whose
 * type field gives their tier.
 */
#include <QtTest>

#include "records/member_privilege_type.h"
#include "ui/order/order_controller.h"
#include "ui/vip/pay_popup_controller.h"
#include "ui/vip/vip_description_controller.h"
#include "ui/vip/vip_pay_controller.h"

// The membership rules that need no service: prices, button texts, the countdown, order states, tier
// choice from the plans, privilege cells and panels.
class TstVipRules : public QObject {
  Q_OBJECT

 private slots:
  void monthPrice_data() {
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("cycle");
    QTest::addColumn<QString>("shown");
    // The expected 21.43 matches 5 × 30 / 7; the other rows divide by 1, 3 and 12, so 40 a quarter
    // gives 13.33.
    QTest::newRow("week") << 5 << "week"
                          << "21.43";
    QTest::newRow("month") << 30 << "month"
                           << "30.00";
    QTest::newRow("quarter") << 24 << "quarter"
                             << "8.00";
    QTest::newRow("quarter, not whole") << 40 << "quarter"
                                        << "13.33";
    QTest::newRow("year") << 120 << "year"
                          << "10.00";
    // An unknown cycle is shown undivided.
    QTest::newRow("day") << 3 << "day"
                         << "3.00";
    // An empty cycle with price 0 shows 0.00.
    QTest::newRow("empty") << 0 << ""
                           << "0.00";
  }
  void monthPrice() {
    QFETCH(int, price);
    QFETCH(QString, cycle);
    QFETCH(QString, shown);
    QCOMPARE(VipPayController::showMonthPrice(price, cycle), shown);
  }

  void buttonText_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tier");
    QTest::addColumn<QString>("text");
    // Levels 0, 1 and 3 give the same text on both tiers; only level 2 depends on the tier.
    for (int tier : {1, 2}) {
      QTest::addRow("level 0, tier %d", tier) << 0 << tier << "确认协议开通并支付";
      QTest::addRow("level 1, tier %d", tier) << 1 << tier << "确认协议开通并支付";
      QTest::addRow("level 3, tier %d", tier) << 3 << tier << "确认续费并支付";
    }
    // A level-2 member renews on tier 1 but is offered the upgrade on tier 2.
    QTest::newRow("VIP member on VIP") << 2 << 1 << "确认续费并支付";
    QTest::newRow("VIP member on SVIP") << 2 << 2 << "升级为SVIP";
  }
  void buttonText() {
    QFETCH(int, level);
    QFETCH(int, tier);
    QFETCH(QString, text);
    QCOMPARE(VipPayController::showButtonText(level, tier), text);
  }

  void discountKeepsItsSign() {
    QCOMPARE(VipPayController::discountText(40, 30), QStringLiteral("已优惠$10"));
    // A current price above the original gives a negative amount, kept as -5 rather than clamped.
    QCOMPARE(VipPayController::discountText(10, 15), QStringLiteral("已优惠$-5"));
  }

  void countdownRunsFromNinetyMinutesAndStopsAtZero() {
    VipPayController c;
    // A new controller starts at 90 minutes.
    QCOMPARE(c.countdownText(), QStringLiteral("01:30:00"));
    // Taking 61 minutes 1.5 seconds from 90 minutes leaves 28:58.5, shown as 00:28:58 because
    // fractions of a second are dropped.
    c.advanceCountdownForTests(61 * 60 * 1000 + 1500);
    QCOMPARE(c.countdownText(), QStringLiteral("00:28:58"));
    // Advancing by the whole promotion length goes past zero, and the text stays at 00:00:00.
    c.advanceCountdownForTests(VipPayController::kPromotionMs);
    QCOMPARE(c.countdownText(), QStringLiteral("00:00:00"));
    // Opening the panel again starts over.
    c.startCountdown();
    QCOMPARE(c.countdownText(), QStringLiteral("01:30:00"));
  }

  void tierFallsBackToTheTierWithPlans_data() {
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("hasVip");
    QTest::addColumn<bool>("hasSvip");
    // Each entry is one plan's tier; with types 1, 1 and 2, tier 1 is chosen and its two plans are
    // shown.
    QTest::newRow("both") << QVariantList{1, 1, 2} << 1 << 2 << true << true;
    // With only SVIP plans, the chosen tier falls back to 2.
    QTest::newRow("only SVIP") << QVariantList{2, 2} << 2 << 2 << false << true;
    QTest::newRow("only VIP") << QVariantList{1} << 1 << 1 << true << false;
    // Plans of an unknown tier are never shown.
    QTest::newRow("unknown tier") << QVariantList{3, 0} << 1 << 0 << false << false;
    QTest::newRow("none") << QVariantList{} << 1 << 0 << false << false;
  }
  void tierFallsBackToTheTierWithPlans() {
    QFETCH(QVariantList, types);
    QFETCH(int, tier);
    QFETCH(int, shown);
    QFETCH(bool, hasVip);
    QFETCH(bool, hasSvip);
    VipConfigType config;
    int id = 0;
    for (const QVariant &t : types) {
      VipConfigTypeVipConfigs plan;
      // Ids are numbered from 1, so a checkVipId of zero can only mean that no plan is selected.
      plan.id = ++id;
      plan.type = t.toInt();
      config.vipConfigs << plan;
    }
    VipPayController c;
    c.applyPlans(config);
    QCOMPARE(c.vipType(), tier);
    QCOMPARE(c.plans().size(), shown);
    QCOMPARE(c.hasVip(), hasVip);
    QCOMPARE(c.hasSvip(), hasSvip);
    // The selected plan is the first one shown, or 0 when none is shown.
    QCOMPARE(c.checkVipId(), shown ? c.plans().first().toMap().value("id").toInt() : 0);
  }

  void changingTierSelectsItsFirstPlan() {
    VipConfigType config;
    for (auto [id, type] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}}) {
      VipConfigTypeVipConfigs plan;
      plan.id = id;
      plan.type = type;
      config.vipConfigs << plan;
    }
    VipPayController c;
    c.applyPlans(config);
    // Picks the second VIP plan; switching to tier 2 then selects that tier's first plan, id 3.
    c.changeCheckVipId(2);
    QCOMPARE(c.checkVipId(), 2);
    c.changeVipType(2);
    QCOMPARE(c.checkVipId(), 3);
    c.changeCheckVipId(99);  // not shown: ignored
    QCOMPARE(c.checkVipId(), 3);
  }

  void orderState_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    // States outside 1 to 3 give an empty text and colour.
    QTest::newRow("0") << 0 << ""
                       << "";
    QTest::newRow("unpaid") << 1 << "(未支付)"
                            << "danger";
    QTest::newRow("paid") << 2 << "(已支付)"
                          << "success";
    QTest::newRow("cancelled") << 3 << "(已取消)"
                               << "textMuted";
    QTest::newRow("4") << 4 << ""
                       << "";
  }
  void orderState() {
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(QString, color);
    const QVariantMap shown = OrderController::showOrderState(state);
    QCOMPARE(shown.value("text").toString(), text);
    QCOMPARE(shown.value("color").toString(), color);
  }

  void orderTitle() {
    // Type "2" and an empty type both give an SVIP title; "1" gives VIP.
    QCOMPARE(OrderController::title("2", "year"), QStringLiteral("SVIP 年卡"));
    QCOMPARE(OrderController::title("", "month"), QStringLiteral("SVIP 月卡"));
    QCOMPARE(OrderController::title("1", "week"), QStringLiteral("VIP 周卡"));
  }

  void privilegeCellsCarryTheirUnit() {
    // The second row has only a normal value and no unit.
    MemberPrivilegeType type = MemberPrivilegeType::fromMap(
        {{"lists", QVariantList{QVariantMap{{"id", 1},
                                            {"item_name", "流量"},
                                            {"normal_user", "1"},
                                            {"vip_user", "10"},
                                            {"svip_user", "100"},
                                            {"unit", "GB"}},
                                QVariantMap{{"id", 2}, {"item_name", "设备"}, {"normal_user", "1"}}}}});
    VipDescriptionController c;
    c.applyPrivileges(type);
    const QVariantMap first = c.rows().at(0).toMap();
    // Each cell is its value with the unit appended.
    QCOMPARE(first.value("normal").toString(), QStringLiteral("1GB"));
    QCOMPARE(first.value("vip").toString(), QStringLiteral("10GB"));
    QCOMPARE(first.value("svip").toString(), QStringLiteral("100GB"));
    // Missing values and unit stay empty rather than "null".
    QCOMPARE(c.rows().at(1).toMap().value("vip").toString(), QString());
  }

  void panelsOpenAndCloseIndependently() {
    VipDescriptionController c;
    // Panels are keyed by article id, and toggling one leaves the others as they are.
    c.applyArticles({QVariantMap{{"id", 7}, {"title", "a"}}, QVariantMap{{"id", 8}, {"title", "b"}}});
    QVERIFY(!c.isOpen(7));
    c.toggle(7);
    c.toggle(8);
    // Toggling 7 twice closes it again, while 8 stays open.
    c.toggle(7);
    QVERIFY(!c.isOpen(7));
    QVERIFY(c.isOpen(8));
  }

  void svgLogosByEnding() {
    // Matched on the url's ending regardless of case: .SVG counts, but a path ending in svg
    // without the dot does not.
    QVERIFY(PayPopupController::isSvgLogo("http://127.0.0.1/static/card.SVG"));
    QVERIFY(!PayPopupController::isSvgLogo("http://127.0.0.1/static/wallet.png"));
    QVERIFY(!PayPopupController::isSvgLogo("http://127.0.0.1/svg"));
  }

  void refusalTextFallsBack() {
    // An empty message falls back to the generic failure text; any other message is shown
    // unchanged.
    QCOMPARE(PayPopupController::errorText(""), QStringLiteral("支付失败"));
    QCOMPARE(PayPopupController::errorText("请选择支付方式"), QStringLiteral("请选择支付方式"));
    // The success text depends on the tier, 1 for VIP and 2 for SVIP.
    QCOMPARE(PayPopupController::successText(1), QStringLiteral("您已成为VIP尊享会员"));
    QCOMPARE(PayPopupController::successText(2), QStringLiteral("您已成为SVIP尊享会员"));
  }
};

QTEST_MAIN(TstVipRules)
#include "tst_vip_rules.moc"
