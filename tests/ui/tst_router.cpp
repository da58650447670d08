/*
 * Checks the Router's table of routes and its navigation stack: start, go, push, replace and pop,
 * the changed signal they emit, how pages split into a top layer and a shell layer, and the sync
 * plans a view uses to follow the stack one step at a time. Each test builds its own Router with
 * no parent, except the last, which drives the shared instance through UiPort requests. The two
 * helpers reduce a page list to its paths or to its ids, and the ids are the form in which
 * syncPlan takes what a view already shows.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ui/router.h"
#include "utils/ui_port.h"

namespace {
// Collects the path of each page map in order; a page without one gives an empty string.
QStringList paths(const QVariantList &pages) {
  QStringList out;
  for (const QVariant &p : pages) out.append(p.toMap().value("path").toString());
  return out;
}
// Collects each page's id as a QVariant, the list a view hands back to syncPlan to say what it
// shows.
QVariantList ids(const QVariantList &pages) {
  QVariantList out;
  for (const QVariant &p : pages) out.append(p.toMap().value("id"));
  return out;
}
}  // namespace

class TstRouter : public QObject {
  Q_OBJECT
 private slots:
  void routeTable() {
    Router router(nullptr);
    // The expected order of all eleven routes; QCOMPARE checks the lists element by element, so
    // the order matters.
    const QStringList expected{"/api_detect", "/app_loader", "/api_error_render", "/home",    "/mode",
                               "/share",      "/help",       "/help_submit",      "/message", "/order",
                               "/device"};
    QStringList got;
    for (const QVariant &r : router.routes()) got.append(r.toMap().value("path").toString());
    QCOMPARE(got, expected);
    // Only a sample is checked: the detection and error screens sit outside the shell, while /home
    // and /device are inside it.
    QVERIFY(!router.isShellRoute("/api_detect"));
    QVERIFY(!router.isShellRoute("/api_error_render"));
    QVERIFY(router.isShellRoute("/home"));
    QVERIFY(router.isShellRoute("/device"));
    QCOMPARE(router.shellFadeMs(), 300);
  }

  void startShowsDetectionAndSlashMeansIt() {
    Router router(nullptr);
    router.start();
    QCOMPARE(router.location(), QStringLiteral("/api_detect"));
    // A second start while a page is showing adds nothing, so the stack keeps a single page.
    router.start();  // already showing something: no second page
    QCOMPARE(router.stackPaths().size(), 1);
    // go("/") succeeds and lands on the detection screen, so the root path stands for it.
    QVERIFY(router.go("/"));
    QCOMPARE(router.location(), QStringLiteral("/api_detect"));
  }

  void navigation() {
    Router router(nullptr);
    // The spy counts every change from here on, including the setup go.
    QSignalSpy changed(&router, &Router::changed);
    router.go("/api_detect");
    // replace swaps the only page, leaving one entry rather than two.
    QVERIFY(router.replace("/app_loader"));
    QCOMPARE(router.stackPaths(), QStringList{"/app_loader"});
    // go clears the stack, so /home becomes its single page and also the shell location.
    QVERIFY(router.go("/home"));
    QCOMPARE(router.stackPaths(), QStringList{"/home"});
    QCOMPARE(router.shellLocation(), QStringLiteral("/home"));

    // push adds a page on top together with its own extra map, here tab 2, which extra() reads
    // back.
    QVERIFY(router.push("/order", {{"tab", 2}}));
    QCOMPARE(router.location(), QStringLiteral("/order"));
    QCOMPARE(router.extra().value("tab").toInt(), 2);
    QVERIFY(router.canPop());

    // replace swaps only the top page: /home stays below, and /device takes the new extra map.
    QVERIFY(router.replace("/device", {{"from", "menu"}}));
    QCOMPARE(router.stackPaths(), (QStringList{"/home", "/device"}));
    QCOMPARE(router.extra().value("from").toString(), QStringLiteral("menu"));

    // The /home page exposed by the pop has no extra map, because go put it there with none.
    QVERIFY(router.pop());
    QCOMPARE(router.location(), QStringLiteral("/home"));
    QVERIFY(router.extra().isEmpty());
    QVERIFY(!router.pop());  // the last page stays
    QCOMPARE(router.location(), QStringLiteral("/home"));
    // Six changes: go, replace, go, push, replace and the first pop; the refused pop emits
    // nothing.
    QCOMPARE(changed.count(), 6);
  }

  void unknownRouteChangesNothing() {
    Router router(nullptr);
    router.go("/home");
    // The spy is made after the setup go, so only the refused calls below are counted.
    QSignalSpy changed(&router, &Router::changed);
    // Unknown paths make go, push and replace all return false and leave both the stack and the
    // signal untouched.
    QVERIFY(!router.go("/nowhere"));
    QVERIFY(!router.push("/account"));
    QVERIFY(!router.replace("/settings"));
    QCOMPARE(router.stackPaths(), QStringList{"/home"});
    QCOMPARE(changed.count(), 0);
  }

  void shellRoutesShareOneTopPage() {
    Router router(nullptr);
    router.go("/home");
    router.push("/share");
    router.push("/api_error_render");
    // The top layer holds one page standing for the whole shell, with path "shell", followed by
    // each non-shell page pushed over it.
    QCOMPARE(paths(router.pages("top")), (QStringList{"shell", "/api_error_render"}));
    // The shell layer keeps its own stack of shell pages, so /share remains the shell location
    // while the error screen covers it.
    QCOMPARE(paths(router.pages("shell")), (QStringList{"/home", "/share"}));
    QCOMPARE(router.shellLocation(), QStringLiteral("/share"));
    QCOMPARE(router.location(), QStringLiteral("/api_error_render"));
    // Screens that are not part of the build still get a page.
    QVERIFY(router.pages("shell").first().toMap().value("url").toString().startsWith("qrc:/qt/qml/Brevane/"));
  }

  // How a view follows the router: each operation is one step of its own kind, never a rebuild.
  void viewPlans() {
    // Each step saves the ids the view shows, changes the router, then asks syncPlan for the
    // single operation that turns the saved ids into the current pages.
    Router router(nullptr);
    router.go("/home");
    QVariantList shown = ids(router.pages("shell"));

    router.push("/order", {{"page", 1}});
    // The view shows only /home and the router now holds /home and /order, so the plan is a push
    // that carries the new page with its path and extra map.
    QVariantMap plan = router.syncPlan("shell", shown);
    QCOMPARE(plan.value("action").toString(), QStringLiteral("push"));
    QCOMPARE(plan.value("page").toMap().value("path").toString(), QStringLiteral("/order"));
    QCOMPARE(plan.value("page").toMap().value("extra").toMap().value("page").toInt(), 1);
    // The view is taken to have applied the plan, so its ids are refreshed before the next change.
    shown = ids(router.pages("shell"));

    router.replace("/device");
    // Same depth with a different top page gives replace.
    plan = router.syncPlan("shell", shown);
    QCOMPARE(plan.value("action").toString(), QStringLiteral("replace"));
    shown = ids(router.pages("shell"));

    router.pop();
    QCOMPARE(router.syncPlan("shell", shown).value("action").toString(), QStringLiteral("pop"));
    shown = ids(router.pages("shell"));
    // Asking again with no change in between gives none.
    QCOMPARE(router.syncPlan("shell", shown).value("action").toString(), QStringLiteral("none"));

    // Pushing the same path again is a new page, not "nothing changed".
    router.push("/home");
    // shown still holds the single /home page's id; pages are told apart by id, so the second
    // /home reads as one more page on top.
    QCOMPARE(router.syncPlan("shell", shown).value("action").toString(), QStringLiteral("push"));

    // go() starts a fresh stack: the top layer replaces its one page.
    QVariantList top = ids(router.pages("top"));
    // top was captured while the shell entry was the top layer's only page; after go the layer
    // holds only the detection page.
    router.go("/api_detect");
    QCOMPARE(router.syncPlan("top", top).value("action").toString(), QStringLiteral("replace"));
  }

  // Each row gives the ids a view shows, the ids of the target pages, and the one action planFor
  // must choose.
  void planForCases_data() {
    QTest::addColumn<QVariantList>("current");
    QTest::addColumn<QList<int>>("target");
    QTest::addColumn<QString>("action");
    // An empty view cannot be pushed onto, so even a single target page means reset.
    QTest::newRow("empty view, one page") << QVariantList{} << QList<int>{1} << "reset";
    QTest::newRow("same") << QVariantList{1, 2} << QList<int>{1, 2} << "none";
    QTest::newRow("one more") << QVariantList{1} << QList<int>{1, 2} << "push";
    QTest::newRow("one less") << QVariantList{1, 2} << QList<int>{1} << "pop";
    // Dropping more than one page is popTo, with a depth equal to the target length, here 1.
    QTest::newRow("two less") << QVariantList{1, 2, 3} << QList<int>{1} << "popTo";
    QTest::newRow("last swapped") << QVariantList{1, 2} << QList<int>{1, 3} << "replace";
    // With no shared start between the view and the target, the whole stack is rebuilt.
    QTest::newRow("all different") << QVariantList{1, 2} << QList<int>{4, 5, 6} << "reset";
    // Going to no pages at all is also a reset.
    QTest::newRow("to nothing") << QVariantList{1} << QList<int>{} << "reset";
  }

  void planForCases() {
    QFETCH(QVariantList, current);
    QFETCH(QList<int>, target);
    QFETCH(QString, action);
    QVariantList pages;
    // planFor only needs each page's id, so the target maps carry nothing else.
    for (int id : target) pages.append(QVariantMap{{"id", id}});
    const QVariantMap plan = Router::planFor(current, pages);
    QCOMPARE(plan.value("action").toString(), action);
    // For popTo the depth must equal the number of target pages, which is how many pages the view
    // keeps.
    if (action == "popTo") QCOMPARE(plan.value("depth").toInt(), target.size());
  }

  void followsUiPortRequests() {
    // The shared instance must already follow UiPort's go and replace requests; the test adds no
    // wiring of its own.
    Router *router = Router::instance();
    UiPort::instance()->go("/message", {{"id", 7}});
    QCOMPARE(router->location(), QStringLiteral("/message"));
    QCOMPARE(router->extra().value("id").toInt(), 7);
    router->push("/order");
    UiPort::instance()->replace("/device");
    // replace from UiPort swaps only the pushed /order, so /message stays below it.
    QCOMPARE(router->stackPaths(), (QStringList{"/message", "/device"}));
  }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TstRouter)
#include "tst_router.moc"
