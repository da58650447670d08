/*
 * Unit tests for the node screen's logic outside QML: NodeFilter on a small built-in catalogue,
 * RenderNodeListController's speed texts, expansion marks and favourites tab,
 * ModeHeaderController's start-up and mode switches, and UpgradeDialogController's countdown.
 * init() resets the NodeProvider singleton and the node preferences before every test, so each
 * test builds its own state from scratch. The catalogue has two groups with Japan in both, which
 * lets the filter rows check that a country is kept once per group.
 */
#include <QSignalSpy>
#include <QTest>

#include "platform/preferences.h"
#include "store/node_provider.h"
#include "ui/nodes/mode_header_controller.h"
#include "ui/nodes/node_filter.h"
#include "ui/nodes/render_node_list_controller.h"
#include "ui/nodes/upgrade_dialog_controller.h"
#include "utils/ui_port.h"

namespace {
// level is stored as vipType; the filter rows use 1, 2 and 3 as free, VIP and SVIP.
NodeListTypeGroupsCountriesNodes node(int id, int level, const QString &tags = {}) {
  NodeListTypeGroupsCountriesNodes n;
  n.id = id;
  n.name = QStringLiteral("node %1").arg(id);
  n.vipType = level;
  n.tags = tags;
  return n;
}

NodeListTypeGroupsCountries country(const QString &code, QList<NodeListTypeGroupsCountriesNodes> nodes) {
  NodeListTypeGroupsCountries c;
  c.code = code;
  c.name = code;
  c.nodes = nodes;
  return c;
}

NodeListTypeGroups group(int id, QList<NodeListTypeGroupsCountries> countries) {
  NodeListTypeGroups g;
  g.id = id;
  g.countries = countries;
  return g;
}

// Two groups; Japan is listed in both.
QList<NodeListTypeGroups> catalogue() {
  // Group 1 holds JP with 101 (level 1) and 102 (level 2) and HK with 103 (level 3); group 2 holds
  // US with 201 (1) and 202 (2) and JP with 301 (2).
  return {group(1, {country("JP", {node(101, 1), node(102, 2)}), country("HK", {node(103, 3)})}),
          group(2, {country("US", {node(201, 1), node(202, 2)}), country("JP", {node(301, 2)})})};
}

// "JP:101,102 HK:103" for the shown countries.
QString describe(const QList<NodeListTypeGroupsCountries> &shown) {
  QStringList parts;
  for (const auto &c : shown) {
    QStringList ids;
    for (const auto &n : c.nodes) ids << QString::number(n.id);
    parts << c.code + QLatin1Char(':') + ids.join(QLatin1Char(','));
  }
  return parts.join(QLatin1Char(' '));
}

// Searches a freshly built catalogue and returns a default node when the id is absent.
NodeListTypeGroupsCountriesNodes findNode(int id) {
  for (const auto &g : catalogue())
    for (const auto &c : g.countries)
      for (const auto &n : c.nodes)
        if (n.id == id) return n;
  return {};
}
}  // namespace

class TestNodesLogic : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    NodeProvider::instance()->resetForTests();
    for (const char *key : {"node", "collectNode", "globalAgent", "globalAgentTip", "country"})
      Preferences::instance().remove(QString::fromLatin1(key));
  }

  void filter_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("shown");
    // Type 0 keeps every level and group 0 every group; each row lists the shown countries in
    // order with their node ids.
    QTest::newRow("all nodes, all groups") << 0 << 0 << "JP:101,102 HK:103 US:201,202 JP:301";
    QTest::newRow("free") << 1 << 0 << "JP:101 US:201";
    QTest::newRow("VIP keeps a country once per group") << 2 << 0 << "JP:102 US:202 JP:301";
    QTest::newRow("SVIP") << 3 << 0 << "HK:103";
    // Type 10 keeps the favourite ids passed in filter(), 102 and 201, whatever their level.
    QTest::newRow("favourites") << 10 << 0 << "JP:102 US:201";
    QTest::newRow("one group") << 0 << 2 << "US:201,202 JP:301";
    QTest::newRow("group and type") << 1 << 2 << "US:201";
    // A country left with no nodes is dropped, so SVIP in group 2 shows nothing at all.
    QTest::newRow("no match leaves no country") << 3 << 2 << "";
    QTest::newRow("unknown group") << 0 << 9 << "";
  }
  void filter() {
    QFETCH(int, type);
    QFETCH(int, group);
    QFETCH(QString, shown);
    QCOMPARE(describe(NodeFilter::filter(catalogue(), type, group, {102, 201})), shown);
  }

  void splitTags_data() {
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "游戏" << QStringList{"游戏"};
    QTest::newRow("empty piece between commas") << "流媒体,,低延迟" << QStringList{"流媒体", "低延迟"};
    QTest::newRow("leading and trailing commas") << ",Netflix," << QStringList{"Netflix"};
    // A piece made only of spaces is dropped like an empty one, and the spaces around the other
    // pieces are removed.
    QTest::newRow("blank piece") << "a, ,b" << QStringList{"a", "b"};
  }
  void splitTags() {
    QFETCH(QString, tags);
    QFETCH(QStringList, labels);
    QCOMPARE(NodeFilter::splitTags(tags), labels);
  }

  void speedText() {
    NodeProvider *np = NodeProvider::instance();
    // A default-constructed record reads as timed out, while a node with no record at all has no
    // speed and empty text.
    NodeSpeedMapType timedOut;
    NodeSpeedMapType fast;
    fast.speed = 87;
    np->speedTable().insert(101, timedOut);
    np->speedTable().insert(102, fast);
    RenderNodeListController list;
    QCOMPARE(list.speedState(103), RenderNodeListController::NoSpeed);
    QCOMPARE(list.speedText(103), QString());
    QCOMPARE(list.speedState(101), RenderNodeListController::TimedOut);
    QCOMPARE(list.speedText(101), QStringLiteral("超时"));
    // A measured speed is shown as its number followed by " ms".
    QCOMPARE(list.speedText(102), QStringLiteral("87 ms"));
  }

  // The selected node's country opens on every filtering; a country the user collapsed stays collapsed
  // unless it holds the selected node; marks are kept across filter changes.
  void expansionMarks() {
    NodeProvider *np = NodeProvider::instance();
    // Selecting node 202 under US makes US the selected node's country before the list is built.
    np->setCheckNode(findNode(202), QStringLiteral("US"), 3);
    RenderNodeListController list;
    list.setCatalogue(catalogue());
    QVERIFY(list.isExpanded("US"));
    QVERIFY(!list.isExpanded("JP"));
    // JP is opened by the user and HK is opened and closed again, so both marks must survive the
    // filter change below.
    list.toggle("JP");
    list.toggle("HK");
    list.toggle("HK");
    list.setType(2);
    QVERIFY(list.isExpanded("JP"));
    QVERIFY(!list.isExpanded("HK"));
    list.toggle("US");
    QVERIFY(!list.isExpanded("US"));
    // US was collapsed by the user but holds the selected node, so refiltering opens it again.
    list.setType(0);
    QVERIFY2(list.isExpanded("US"), "the selected node's country opens again when the filter changes");
  }

  // Removing a favourite under the favourites tab keeps its row until the filter changes.
  void favouritesTabKeepsRemovedRow() {
    NodeProvider *np = NodeProvider::instance();
    // Node 101 becomes the only favourite before the list is built.
    np->setCollectNodeList(np->initCheckNodeType(findNode(101), "JP"), "add");
    RenderNodeListController list;
    list.setCatalogue(catalogue());
    list.setType(10);
    QCOMPARE(describe(list.shown()), QStringLiteral("JP:101"));
    // Country 0, node 0 of the favourites view is JP's node 101; pressing it removes the
    // favourite, yet the row stays until setGroup refilters.
    list.pressFavourite(0, 0);
    QVERIFY(!np->isCollected(101));
    QCOMPARE(describe(list.shown()), QStringLiteral("JP:101"));
    list.setGroup(1);
    QCOMPARE(describe(list.shown()), QString());
  }

  void modeHeaderStartUp_data() {
    QTest::addColumn<bool>("storedGlobal");
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("globalAfter");
    QTest::addColumn<bool>("storedAfter");
    // Columns: stored global flag, region code, expected mode (1 rule, 2 global), the store's flag
    // afterwards and the stored preference afterwards.
    QTest::newRow("global stored") << true << "JP" << 2 << true << true;
    QTest::newRow("rule mode with a region") << false << "JP" << 1 << false << false;
    // The run uses global mode; the user's stored choice stays.
    QTest::newRow("no region forces global mode") << false << "" << 2 << true << false;
  }
  void modeHeaderStartUp() {
    QFETCH(bool, storedGlobal);
    QFETCH(QString, region);
    QFETCH(int, mode);
    QFETCH(bool, globalAfter);
    QFETCH(bool, storedAfter);
    NodeProvider *np = NodeProvider::instance();
    np->setGlobalAgent(storedGlobal);
    CountryType c;
    c.isoA2 = region;
    np->setCountry(c);
    ModeHeaderController header;
    // The header settles its mode while it is constructed, from the store's flag and the region.
    QCOMPARE(header.mode(), mode);
    QCOMPARE(np->globalAgent(), globalAfter);
    QCOMPARE(Preferences::instance().getBool("globalAgent"), storedAfter);
  }

  void changeMode() {
    NodeProvider *np = NodeProvider::instance();
    CountryType jp;
    jp.isoA2 = "JP";
    np->setCountry(jp);
    ModeHeaderController header;
    QSignalSpy notice(&header, &ModeHeaderController::noticeRequested);
    QSignalSpy toast(UiPort::instance(), &UiPort::toastRequested);

    // The first request for global mode only raises the notice; mode and flag stay on rule until
    // it is confirmed.
    header.changeMode(2);
    QCOMPARE(notice.count(), 1);
    QCOMPARE(header.mode(), 1);
    QVERIFY(!np->globalAgent());

    // Confirming with the box ticked switches to global and sets globalAgentTip, which stops the
    // notice appearing again.
    header.confirmNotice(true);
    QCOMPARE(header.mode(), 2);
    QVERIFY(np->globalAgent());
    QVERIFY(np->globalAgentTip());

    header.changeMode(1);
    QCOMPARE(header.mode(), 1);
    header.changeMode(2);
    QCOMPARE(notice.count(), 1);  // ticked: no second notice
    QCOMPARE(header.mode(), 2);

    // Without a region, rule mode is refused with a toast and the header stays in global mode.
    np->setCountry(CountryType{});
    header.changeMode(1);
    QCOMPARE(toast.count(), 1);
    QCOMPARE(toast.at(0).at(0).toString(), QStringLiteral("自动获取属地失败,暂不支持智能模式,请重启程序！"));
    QCOMPARE(header.mode(), 2);
    QVERIFY(np->globalAgent());
  }

  void upgradeCountdown() {
    // The step is static and shared by every dialog, so it is shortened to 30 ms here and set back
    // to 1000 ms at the end.
    UpgradeDialogController::setStepMs(30);
    UpgradeDialogController dialog;
    QSignalSpy closed(&dialog, &UpgradeDialogController::closeRequested);
    QSignalSpy vip(&dialog, &UpgradeDialogController::vipOpened);
    // The first entry is the value before start; the two countdownChanged signals add 1 and 0.
    QList<int> shown{dialog.countdown()};
    connect(&dialog, &UpgradeDialogController::countdownChanged, this, [&] { shown << dialog.countdown(); });
    dialog.start();
    QTRY_COMPARE(vip.count(), 1);
    QCOMPARE(shown, (QList<int>{2, 1, 0}));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dialog.running());
    // Waiting past further steps shows that the stopped dialog opens the VIP page only once.
    QTest::qWait(100);
    QCOMPARE(vip.count(), 1);

    UpgradeDialogController cancelled;
    QSignalSpy cancelledVip(&cancelled, &UpgradeDialogController::vipOpened);
    cancelled.start();
    // Cancelling right after start leaves the countdown at 2 and never opens the VIP page.
    cancelled.cancel();
    QTest::qWait(150);
    QCOMPARE(cancelledVip.count(), 0);
    QCOMPARE(cancelled.countdown(), 2);
    UpgradeDialogController::setStepMs(1000);
  }
};

QTEST_MAIN(TestNodesLogic)
#include "tst_nodes_logic.moc"
