#include <QtTest>

#include "api/api_state.h"
#include "api/http.h"
#include "platform/credential_store.h"
#include "stand_in_server.h"
#include "ui/wiring.h"

// The end of the program ends every request, whatever step it is in; a request left suspended would be a
// coroutine frame never resumed (a leak at exit, and a request that never reports). The end cannot be
// undone, so this is a program of its own.
class TstHttpShutdown : public QObject {
  Q_OBJECT

  struct Outcome {
    bool finished = false;
    int status = -1;
  };

  static QCoro::Task<void> track(QString path, Outcome *outcome) {
    const QString method = QStringLiteral("GET");
    const std::optional<QVariantMap> noBody;
    const QueryParams noQuery;
    const RawAnswer raw = co_await Http::send(method, path, noBody, noQuery);
    outcome->status = raw.status;
    outcome->finished = true;
  }

 private slots:
  void shutdownEndsRequestsInEveryStep() {
    StandInServer server;
    QVERIFY(server.isListening());
    server.fallback.hold = true;  // the service never answers
    ApiState::setActiveApi(server.base());
    // A stored token: the header step reads it from the credential store, over the session bus.
    const QString key = QStringLiteral("token");
    const QString value = QStringLiteral("t-shutdown");
    QCoro::waitFor(CredentialStore::instance().write(key, value));

    // A request whose reply is out, waiting for an answer that does not come.
    Outcome waiting;
    track(QStringLiteral("/waiting"), &waiting);
    QTRY_COMPARE(server.count(QStringLiteral("/waiting")), 1);
    // A request started the moment before the end (a poll's tick): still reading its headers.
    Outcome reading;
    track(QStringLiteral("/reading"), &reading);
    QVERIFY(!reading.finished);
    QCOMPARE(Http::requestsInFlight(), 2);

    shutDownApplication();
    const struct {
      const char *step;
      const Outcome &outcome;
    } cases[] = {{"waiting for its answer", waiting}, {"reading its headers", reading}};
    for (const auto &c : cases) {
      QVERIFY2(c.outcome.finished, c.step);
      QVERIFY2(c.outcome.status == 0, c.step);  // answered as unreachable
    }
    QCOMPARE(Http::requestsInFlight(), 0);
    // The request in its header step never went out once the end began.
    QCOMPARE(server.count(QStringLiteral("/reading")), 0);

    // One started after the end answers at once, without going out.
    Outcome late;
    track(QStringLiteral("/late"), &late);
    QVERIFY(late.finished);
    QCOMPARE(late.status, 0);
    QCOMPARE(server.count(QStringLiteral("/late")), 0);
  }
};

QTEST_MAIN(TstHttpShutdown)
#include "tst_http_shutdown.moc"
