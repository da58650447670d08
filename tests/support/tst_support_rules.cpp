/*
 * Tests of support-screen rules that need no service. Each slot calls a static helper or a bare
 * SubmitFeedbackController. chatTime passes a fixed clock so relative times are reproducible. The
 * other slots pin the line count for a height, when Enter sends, the picture cap, which side a
 * message is drawn on, and the ticket id read from a route argument.
 */
#include <QtTest>

#include "records/ticket_details_type.h"
#include "ui/message/chat_time.h"
#include "ui/message/submit_feedback_controller.h"
#include "ui/recommand/recommand_controller.h"

// Rules of the support screens that need no service: relative times, the description's line count, Enter,
// the picture limit and the drawing side of a message.
class TstSupportRules : public QObject {
  Q_OBJECT

 private slots:
  // Under a minute, including the future, reads "just now". Whole units are floored, so 90 s is 1
  // minute. 30 h is yesterday, 3 days is counted, and 8 days falls back to the plain date. The
  // English form has no blank before the unit.
  void chatTime_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("en");
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0, 0));
    // Formats a moment secsAgo before now in the service's format; a negative value lies in the
    // future.
    const auto at = [&](qint64 secsAgo) {
      return now.addSecs(-secsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QTest::newRow("90 s") << at(90) << "1分钟前"
                          << "1minutes ago";
    QTest::newRow("30 s") << at(30) << "刚刚"
                          << "just now";
    QTest::newRow("30 h is one whole day") << at(30 * 3600) << "昨天"
                                           << "yesterday";
    QTest::newRow("5 h") << at(5 * 3600) << "5小时前"
                         << "5hours ago";
    QTest::newRow("3 days") << at(3 * 86400) << "3天前"
                            << "3days ago";
    QTest::newRow("8 days") << at(8 * 86400) << "2026-03-12"
                            << "2026-03-12";
    QTest::newRow("future") << at(-3600) << "刚刚"
                            << "just now";
    // A time the service did not write as a time shows no time rather than a wrong one.
    QTest::newRow("unreadable") << "yesterday-ish"
                                << ""
                                << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
  }
  void chatTime() {
    QFETCH(QString, time);
    QFETCH(QString, zh);
    QFETCH(QString, en);
    // Must equal the clock used in the data rows, or every offset would shift.
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0, 0));
    QCOMPARE(ChatTime::formatChatTime(time, true, now), zh);
    QCOMPARE(ChatTime::formatChatTime(time, false, now), en);
  }

  // An inner height of 163 fits two lines, 139 fits one, and 100 fits none.
  void descLines_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lines");
    QTest::newRow("card of 203 (inner 163)") << 163 << 2;
    QTest::newRow("just one line") << 139 << 1;
    QTest::newRow("too small") << 100 << 0;
  }
  void descLines() {
    QFETCH(int, height);
    QFETCH(int, lines);
    QCOMPARE(RecommandController::descLines(height), lines);
  }

  void enterSends() {
    QVERIFY(SubmitFeedbackController::enterSends(QStringLiteral("hi"), false));
    QVERIFY(!SubmitFeedbackController::enterSends(QStringLiteral("hi"), true));
    // Text holding only whitespace never sends.
    QVERIFY(!SubmitFeedbackController::enterSends(QStringLiteral("  \n "), false));
  }

  // A batch that would exceed the cap is refused whole, and the earlier pictures stay. Three plus
  // three is refused, while three plus two is accepted, so five fit.
  void pictureLimitKeepsFirstSelection() {
    SubmitFeedbackController c;
    QVERIFY(c.addPictures({"/a.png", "/b.png", "/c.png"}));
    QVERIFY(!c.addPictures({"/d.png", "/e.png", "/f.png"}));
    QCOMPARE(c.pictures(), QStringList({"/a.png", "/b.png", "/c.png"}));
    QVERIFY(c.addPictures({"/d.png", "/e.png"}));
    QCOMPARE(c.pictures().size(), 5);
  }

  // from 1 is drawn as the user's message; 2 is support's, with a time; any other value goes on
  // support's side without a time.
  void messageSides_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("showTime");
    QTest::newRow("user") << 1 << true << false;
    QTest::newRow("support") << 2 << false << true;
    QTest::newRow("other author: support side, no time") << 3 << false << false;
  }
  void messageSides() {
    QFETCH(int, from);
    QFETCH(bool, mine);
    QFETCH(bool, showTime);
    const auto m = TicketDetailsTypeHistory::fromMap({{"from", from}, {"content", "x"}});
    const QVariantMap b = SubmitFeedbackController::bubble(m.toMap());
    QCOMPARE(b.value("mine").toBool(), mine);
    QCOMPARE(b.value("showTime").toBool(), showTime);
  }

  // Only a map yields an id; a bare value gives -1 even when its text is a number.
  void routeId() {
    QCOMPARE(SubmitFeedbackController::ticketIdFrom(QVariantMap{{"id", 7}}), 7);
    QCOMPARE(SubmitFeedbackController::ticketIdFrom(QVariant(QStringLiteral("7"))), -1);
  }
};

QTEST_MAIN(TstSupportRules)
#include "tst_support_rules.moc"
