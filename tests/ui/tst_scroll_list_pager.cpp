/*
 * Drives ScrollListPager with a fake service that records requests and answers fetchRequested with
 * pages of 12 items. The tests cover the first load, loading further pages as the scroll nears the
 * end, the end of the list, failed answers, and reloads when the extra parameters change. The
 * pager emits fetchRequested with a request id, page number, page size and extra parameters, and
 * the service replies through deliver with that id, a status, the items and the total. Answers can
 * come at once or be held back, so a test can scroll while a page is still loading.
 */
#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

#include "ui/components/scroll_list_pager.h"

namespace {
// Builds count maps with consecutive ids starting at first, which make up one page's items.
QVariantList itemsFrom(int first, int count) {
  QVariantList out;
  for (int i = 0; i < count; ++i) out.append(QVariantMap{{"id", first + i}});
  return out;
}

// A service with `total` items, answering each request of the pager at once or when told.
struct FakeService {
  ScrollListPager &pager;
  int total;
  // Every page number asked for, in order, so a test can check that no extra fetch went out.
  QList<int> requestedPages;
  // Request ids in arrival order, so a held-back request can later be answered with its own id.
  QList<int> pendingIds;
  // When false, requests are only recorded, and answer must be called by hand.
  bool answerAtOnce = true;

  FakeService(ScrollListPager &p, int t) : pager(p), total(t) {
    QObject::connect(&pager, &ScrollListPager::fetchRequested, &pager,
                     [this](int id, int page, int size, const QJSValue &) {
                       // Every request must ask for 12 items, since the fake pages below assume
                       // that size.
                       QCOMPARE(size, 12);
                       requestedPages.append(page);
                       pendingIds.append(id);
                       if (answerAtOnce) answer(id, page);
                     });
  }
  void answer(int id, int page) {
    // Page n starts at item (n-1)*12; with total 25, page 3 starts at item 24 and holds qBound(0,
    // 1, 12) = 1 item.
    const int first = (page - 1) * 12;
    const int count = qBound(0, total - first, 12);
    // Status 200 marks success; failedAnswerChangesNothing sends 0 instead.
    pager.deliver(id, 200, itemsFrom(first, count), total);
  }
};
}  // namespace

class TstScrollListPager : public QObject {
  Q_OBJECT
 private slots:
  void emptyList() {
    ScrollListPager pager;
    FakeService service(pager, 0);
    // Before any load, the pager already reports loading.
    QVERIFY(pager.loading());
    pager.load(true);
    QCOMPARE(service.requestedPages, QList<int>{1});
    // An empty first page ends the list and clears loading, so a later scroll asks for nothing.
    QVERIFY(pager.ended());
    QVERIFY(!pager.loading());
    QCOMPARE(pager.count(), 0);
    pager.scrolled(0, 0);
    QCOMPARE(service.requestedPages, QList<int>{1});
  }

  void pagesAsTheUserScrolls() {
    ScrollListPager pager;
    FakeService service(pager, 25);
    pager.load(true);
    QCOMPARE(pager.count(), 12);
    QVERIFY(!pager.ended());

    pager.scrolled(100, 600);  // far from the end
    QCOMPARE(service.requestedPages, QList<int>{1});
    pager.scrolled(520, 600);  // within 80 pixels of the end
    QCOMPARE(pager.count(), 24);
    QCOMPARE(pager.page(), 2);
    // Page 3 brings the last item, for a count of 25 with ids 0 to 24, and ended blocks any fourth
    // request.
    pager.scrolled(1200, 1200);
    QCOMPARE(pager.count(), 25);
    QCOMPARE(pager.page(), 3);
    QVERIFY(pager.ended());
    pager.scrolled(1300, 1300);
    QCOMPARE(service.requestedPages, (QList<int>{1, 2, 3}));
    QCOMPARE(pager.items().last().toMap().value("id").toInt(), 24);
  }

  void secondNearEndScrollWhileLoadingRequestsNothing() {
    ScrollListPager pager;
    FakeService service(pager, 40);
    pager.load(true);
    service.answerAtOnce = false;
    // The second near-end scroll, made while page 2 is still pending, adds no request.
    pager.scrolled(600, 600);
    pager.scrolled(610, 600);
    QCOMPARE(service.requestedPages, (QList<int>{1, 2}));
    QVERIFY(pager.loading());
    // Answering the held request by its id completes page 2 and clears loading.
    service.answer(service.pendingIds.last(), 2);
    QCOMPARE(pager.count(), 24);
    QVERIFY(!pager.loading());
  }

  void failedAnswerChangesNothing() {
    ScrollListPager pager;
    FakeService service(pager, 30);
    service.answerAtOnce = false;
    pager.load(true);
    // Status 0 with no items is the failure case.
    pager.deliver(service.pendingIds.last(), 0, {}, 0);
    QVERIFY(pager.loading());  // the spinner stays after a failed first load
    QCOMPARE(pager.count(), 0);
    pager.scrolled(0, 0);  // and it blocks further loads
    QCOMPARE(service.requestedPages, QList<int>{1});
  }

  void newExtraParametersReload() {
    QJSEngine engine;
    ScrollListPager pager;
    FakeService service(pager, 30);
    QJSValue first = engine.newObject();
    first.setProperty("type", 1);
    pager.setExtraParams(first);  // the list's first parameters load with its start
    QVERIFY(service.requestedPages.isEmpty());
    pager.load(true);
    pager.scrolled(600, 600);
    QCOMPARE(pager.page(), 2);

    pager.setExtraParams(first);  // the same map: nothing
    QCOMPARE(service.requestedPages, (QList<int>{1, 2}));

    QJSValue second = engine.newObject();
    second.setProperty("type", 1);  // equal content, but a different map
    QSignalSpy fetches(&pager, &ScrollListPager::fetchRequested);
    // A different object counts as new parameters even with equal content: the pager restarts at
    // page 1, fetches once, and passes the new object as the fourth argument.
    pager.setExtraParams(second);
    QCOMPARE(fetches.count(), 1);
    QCOMPARE(fetches.first().at(1).toInt(), 1);
    QVERIFY(fetches.first().at(3).value<QJSValue>().strictlyEquals(second));
    QCOMPARE(pager.page(), 1);
    // The reload replaces the two loaded pages with one, so the count drops from 24 to 12.
    QCOMPARE(pager.count(), 12);
  }

  // A page asked for before a reload must not land in the reloaded list.
  void lateAnswerFromBeforeReloadIsDropped() {
    QJSEngine engine;
    ScrollListPager pager;
    FakeService service(pager, 30);
    pager.load(true);
    service.answerAtOnce = false;
    pager.scrolled(600, 600);
    // Keeps the id of the page-2 request, which is still unanswered.
    const int stale = service.pendingIds.last();
    service.answerAtOnce = true;
    // Two reloads in a row, each answered at once, so the kept id is now two requests old.
    pager.setExtraParams(engine.newObject());
    pager.setExtraParams(engine.newObject());
    QCOMPARE(pager.count(), 12);
    // The late answer to the old request changes neither the count nor the page.
    service.answer(stale, 2);
    QCOMPARE(pager.count(), 12);
    QCOMPARE(pager.page(), 1);
  }
};

QTEST_MAIN(TstScrollListPager)
#include "tst_scroll_list_pager.moc"
