/*
 * Exercises Http against a local StandInServer. init gives each test a fresh server, points
 * ApiState at it, and clears the token, language, client IP and connectivity override. Log lines
 * are captured by kind, so every case starts from nothing stored. Cases script the server's
 * fallback answer (status, headers, body or hold), then inspect what went out (method, target,
 * header order, enciphered query or body) and what the caller got back (Model fields, which
 * callback ran, log lines, whether the token survived). DeviceInfo reads from a temporary
 * directory filled once in initTestCase, before any request.
 */
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "api/api_state.h"
#include "api/encrypt_module.h"
#include "api/http.h"
#include "platform/connectivity.h"
#include "platform/credential_store.h"
#include "platform/device_info.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "stand_in_server.h"

namespace {
using Map = QVariantMap;
// Converter given to every Http call: the decoded data object becomes the Model's data unchanged,
// so tests compare maps directly.
Map asMap(const QVariantMap &m) { return m; }

template <typename T>
T run(QCoro::Task<T> task) {
  // Blocks until the coroutine completes while running the event loop, so the server and the
  // network reply can make progress.
  return QCoro::waitFor(std::move(task));
}

// The token sits in the credential store under "token"; the tests below expect Http to read it
// there for each request.
void setToken(const QString &t) { run(CredentialStore::instance().write(QStringLiteral("token"), t)); }
bool hasToken() { return run(CredentialStore::instance().contains(QStringLiteral("token"))); }

// Builds a response body the way an enciphering server would: JSON text through the deployment
// key, giving base64 text. Cases pair it with an "encryption: Yes" response header.
QByteArray enciphered(const QByteArray &json) {
  return EncryptModule::encrypt(QString::fromUtf8(json)).toUtf8();
}

// What the service reads back from "encryption_data": the plain query text.
QString decipheredQuery(const QByteArray &target) {
  // The raw target parsed as a relative URL yields its query. More than one item means parameters
  // went out beside the cipher, reported as a count so the comparison fails readably.
  const QUrl url(QString::fromLatin1(target));
  const QUrlQuery query(url);
  if (query.queryItems().size() != 1)
    return QStringLiteral("<%1 query items>").arg(query.queryItems().size());
  // FullyDecoded undoes the percent-encoding of '+', '/' and '=' before the base64 text is
  // deciphered.
  const QString cipher = query.queryItemValue(QStringLiteral("encryption_data"), QUrl::FullyDecoded);
  return EncryptModule::decrypt(cipher);
}

// Expected header names in sending order. This list also filters ownHeaders, so headers the HTTP
// client adds itself, such as Host or Content-Length, are ignored.
const QList<QByteArray> kHeaderOrder = {"token", "Encryption", "lang",     "ver",      "platform",
                                        "model", "version",    "deviceId", "clientIp", "channelCode"};

// Our headers among everything the HTTP client adds, in the order they went out.
QList<QPair<QByteArray, QByteArray>> ownHeaders(const StandInServer::Request &r) {
  QList<QPair<QByteArray, QByteArray>> out;
  for (const auto &h : r.headers) {
    // Keeps the request's own order, so comparing with an expected list checks both which headers
    // went out and their sequence.
    if (kHeaderOrder.contains(h.first)) out << h;
  }
  return out;
}
}  // namespace

class TstHttp : public QObject {
  Q_OBJECT

  StandInServer *m_server = nullptr;
  QStringList m_console;
  QStringList m_debug;
  // Root directory handed to DeviceInfo; it is a member so the files stay for the whole run.
  QTemporaryDir m_machine;

 private slots:
  void initTestCase() {
    // A stand-in machine whose model and system name need percent-encoding.
    QVERIFY(m_machine.isValid());
    const auto put = [this](const QString &rel, const QByteArray &content) {
      const QString path = m_machine.filePath(rel);
      QDir().mkpath(QFileInfo(path).absolutePath());
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    };
    // These files yield the expected model, version and deviceId headers. The product name and
    // PRETTY_NAME go out with spaces and '/' percent-encoded, and the machine id goes out as
    // written, trailing newlines dropped.
    put(QStringLiteral("sys/class/dmi/id/product_name"), "Think Pad/X1 Carbon\n");
    put(QStringLiteral("etc/os-release"),
        "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    put(QStringLiteral("etc/machine-id"), "5f3e2a1b c0/de\n");
    DeviceInfo::setRootForTesting(m_machine.path());
    // Token behaviour is only meaningful with a real credential backend: an in-memory store must
    // not be in use, and the probe key must be absent.
    QVERIFY2(!run(CredentialStore::instance().contains(QStringLiteral("probe"))) &&
                 !CredentialStore::instance().inMemory(),
             "these tests expect a Secret Service (run them through scripts/test)");
  }

  void init() {
    // A new server per test, so recorded requests and scripted answers never carry over; cleanup
    // deletes it.
    m_server = new StandInServer;
    QVERIFY(m_server->isListening());
    m_server->fallback.body.clear();  // an empty answer unless a case scripts one
    ApiState::setActiveApi(m_server->base());
    ApiState::setClientIp(QString());
    Preferences::instance().remove(QStringLiteral("lang"));
    // Every case starts without a token; headersBeforeStartUpValues and
    // unauthorizedWithoutCallbackOrToken depend on it.
    run(Http::delToken());
    Connectivity::instance().clearOverride();
    m_console.clear();
    m_debug.clear();
    // Lines are split by kind so tests can assert which log a failure reached. Decode and
    // transport errors of ordinary calls go to the console; skipped requests, timeouts and upload
    // failures go to debug.
    Log::setSink([this](Log::Kind kind, const QString &line) {
      (kind == Log::Kind::Console ? m_console : m_debug) << line;
    });
  }

  void cleanup() {
    // Detaches the sink so lines logged after the test do not land in these lists.
    Log::setSink({});
    delete m_server;
    m_server = nullptr;
  }

  void headerSetAndOrder_data() {
    QTest::addColumn<QString>("lang");  // "<none>" = nothing stored
    QTest::addColumn<QByteArray>("expectedLang");
    QTest::newRow("en-US stored") << QStringLiteral("en-US") << QByteArray("en-US");
    // Only these outcomes are pinned: "en" and "en-US" both go out as en-US, while "zh", nothing
    // stored and "fr-FR" all go out as zh-CN.
    QTest::newRow("en stored") << QStringLiteral("en") << QByteArray("en-US");
    QTest::newRow("zh stored") << QStringLiteral("zh") << QByteArray("zh-CN");
    QTest::newRow("nothing stored") << QStringLiteral("<none>") << QByteArray("zh-CN");
    QTest::newRow("text without en") << QStringLiteral("fr-FR") << QByteArray("zh-CN");
  }

  void headerSetAndOrder() {
    QFETCH(QString, lang);
    QFETCH(QByteArray, expectedLang);
    if (lang != QLatin1String("<none>")) Preferences::instance().setString(QStringLiteral("lang"), lang);
    setToken(QStringLiteral("tok-123"));
    ApiState::setClientIp(QStringLiteral("203.0.113.7"));

    run(Http::get(QStringLiteral("/api/user"), asMap));
    QCOMPARE(m_server->requests().size(), 1);
    // Ten headers in a fixed order. "Encryption: Yes" marks ordinary calls, model and version are
    // percent-encoded, deviceId is raw, and ver, platform and channelCode are constants.
    const QList<QPair<QByteArray, QByteArray>> expected = {
        {"token", "tok-123"},
        {"Encryption", "Yes"},
        {"lang", expectedLang},
        {"ver", "v1.3.0"},
        {"platform", "3"},
        {"model", "Think%20Pad%2FX1%20Carbon"},
        {"version", "Debian%20GNU%2FLinux%2012%20(bookworm)"},
        {"deviceId", "5f3e2a1b c0/de"},
        {"clientIp", "203.0.113.7"},
        {"channelCode", "C001"},
    };
    QCOMPARE(ownHeaders(m_server->requests()[0]), expected);
  }

  // Nothing stored yet: the headers still all go out, the empty ones empty.
  void headersBeforeStartUpValues() {
    // Nothing stored: delToken in init left no token, and the client IP was cleared.
    run(Http::get(QStringLiteral("/api/ping"), asMap));
    QCOMPARE(m_server->requests().size(), 1);
    const auto &r = m_server->requests()[0];
    QVERIFY(r.hasHeader("token"));
    // The header is still sent, with an empty value, rather than left out.
    QCOMPARE(r.header("token"), QByteArray());
    QVERIFY(r.hasHeader("clientIp"));
    QCOMPARE(ownHeaders(r).size(), kHeaderOrder.size());
  }

  void getHeadersWithoutEncryption() {
    // The "no" argument yields the same list without Encryption, so nine headers; multipartUpload
    // sees this set on the wire.
    const HeaderList headers = run(Http::getHeaders(QStringLiteral("no")));
    QCOMPARE(headers.size(), 9);
    for (const auto &h : headers) QVERIFY(h.first != "Encryption");
  }

  void queryEncryption_data() {
    QTest::addColumn<QueryParams>("params");
    QTest::addColumn<QString>("expectedQuery");  // "" = no query at all
    QTest::newRow("two pairs, in the given order")
        << QueryParams{{"page", "2"}, {"limit", "12"}} << QStringLiteral("page=2&limit=12");
    // Worked example: "a b&c=d+e" becomes "a+b%26c%3Dd%2Be". The space becomes '+', and '&', '='
    // and '+' are escaped so they read as value, not separators; non-ASCII becomes percent-encoded
    // UTF-8 bytes.
    QTest::newRow("form encoding") << QueryParams{{"q", "a b&c=d+e"}, {"名", "值/?"}}
                                   << QStringLiteral("q=a+b%26c%3Dd%2Be&%E5%90%8D=%E5%80%BC%2F%3F");
    QTest::newRow("empty map adds nothing") << QueryParams{} << QString();
  }

  void queryEncryption() {
    QFETCH(QueryParams, params);
    QFETCH(QString, expectedQuery);
    run(Http::get(QStringLiteral("/api/article"), asMap, {.queryParams = params}));
    QCOMPARE(m_server->requests().size(), 1);
    const QByteArray target = m_server->requests()[0].target;
    if (expectedQuery.isEmpty()) {
      // An empty map sends the bare path, with no '?' and no encryption_data item.
      QCOMPARE(target, QByteArray("/api/article"));
      return;
    }
    QVERIFY2(target.startsWith("/api/article?encryption_data="), target.constData());
    // The plain query text must not appear anywhere in the target.
    QVERIFY(!target.contains(expectedQuery.toUtf8()));
    // "+", "/" and "=" of the base64 text are percent-encoded: a form decoder would read a bare "+" as a
    // blank.
    const QByteArray value = target.mid(target.indexOf('=') + 1);
    // Only letters, digits and '%' may appear in the value; any other character would mean part of
    // the base64 text went out unescaped.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9%]+$")).match(QString::fromLatin1(value)).hasMatch(),
        value.constData());
    QCOMPARE(decipheredQuery(target), expectedQuery);
  }

  void bodyEncryption_data() {
    QTest::addColumn<QString>("method");
    QTest::newRow("POST") << QStringLiteral("POST");
    QTest::newRow("PUT") << QStringLiteral("PUT");
    QTest::newRow("DELETE") << QStringLiteral("DELETE");
  }

  void bodyEncryption() {
    QFETCH(QString, method);
    const QVariantMap body{{"account", "u1"}, {"amount", 3}, {"note", "中文 text"}};
    const QString path = QStringLiteral("/api/thing");
    if (method == QLatin1String("POST")) run(Http::post(path, asMap, {.body = body}));
    if (method == QLatin1String("PUT")) run(Http::put(path, asMap, {.body = body}));
    // del takes its body as a plain third argument, not through the options struct.
    if (method == QLatin1String("DELETE")) run(Http::del(path, asMap, body));
    QCOMPARE(m_server->requests().size(), 1);
    const auto &r = m_server->requests()[0];
    QCOMPARE(r.method, method.toLatin1());
    // Field names appear only after deciphering, so their absence shows the body went out
    // enciphered.
    QVERIFY(!r.body.contains("account"));
    const QJsonDocument doc =
        QJsonDocument::fromJson(EncryptModule::decrypt(QString::fromUtf8(r.body)).toUtf8());
    QCOMPARE(doc.object().toVariantMap(), body);
    // An enciphered body is base64 text, hence text/plain rather than a JSON content type.
    QCOMPARE(r.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
  }

  void postWithoutBodySendsNone() {
    run(Http::post(QStringLiteral("/api/user/logout"), &emptyConverter));
    QCOMPARE(m_server->requests().size(), 1);
    // With no body option, the request carries zero bytes.
    QCOMPARE(m_server->requests()[0].body, QByteArray());
  }

  void completeUrlPath() {
    ApiState::setActiveApi(QStringLiteral("http://127.0.0.1:1"));  // would refuse
    // A full URL bypasses the active base, so only its path reaches the server.
    run(Http::get(m_server->base() + QStringLiteral("/api/ping"), asMap));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests()[0].target, QByteArray("/api/ping"));
  }

  // Every malformed or failed answer: the caller gets code 0 and the record of an empty object, and the
  // callback chosen by the HTTP status.
  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("encryptionHeader");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("consolePrefix");  // "" = no console line
    // ran200 is true exactly for status 200: decode failures still run the callback the status
    // chooses, with empty data.
    QTest::addColumn<bool>("ran200");

    // A plain empty body passes without a log line. The same empty body marked as enciphered is
    // logged as not JSON.
    QTest::newRow("empty body") << 200 << QByteArray() << QByteArray() << QString() << true;
    QTest::newRow("enciphered empty body is not JSON")
        << 200 << QByteArray("Yes") << QByteArray()
        << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("invalid base64") << 200 << QByteArray("Yes") << QByteArray("%%%not-base64%%%")
                                    << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("not JSON") << 200 << QByteArray() << QByteArray("<html>oops</html>")
                              << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("enciphered text that is not JSON")
        << 200 << QByteArray("Yes") << enciphered("plain words")
        << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("JSON array") << 200 << QByteArray() << QByteArray("[{\"code\":200}]")
                                << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("JSON null") << 200 << QByteArray() << QByteArray("null")
                               << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    QTest::newRow("invalid UTF-8") << 200 << QByteArray() << QByteArray("{\"code\":200,\"msg\":\"\xff\xfe\"}")
                                   << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << true;
    // The envelope is valid JSON, so mistyped or null fields quietly become their empty values
    // (code 0, empty msg, empty data) with no console line.
    QTest::newRow("wrong field types")
        << 200 << QByteArray() << QByteArray("{\"code\":\"200\",\"msg\":5,\"data\":[1,2]}") << QString()
        << true;
    QTest::newRow("null fields") << 200 << QByteArray()
                                 << QByteArray("{\"code\":null,\"msg\":null,\"data\":null}") << QString()
                                 << true;
    // A 500 whose body cannot be decoded logs the failure and runs callbackOther with empty data
    // and message.
    QTest::newRow("500 with undecodable body")
        << 500 << QByteArray() << QByteArray("Internal Server Error")
        << QStringLiteral(">>>>>>>>>>>>other error: GET /api/x - ") << false;
  }

  void failures() {
    QFETCH(int, status);
    QFETCH(QByteArray, encryptionHeader);
    QFETCH(QByteArray, body);
    QFETCH(QString, consolePrefix);
    QFETCH(bool, ran200);
    m_server->fallback.status = status;
    if (!encryptionHeader.isEmpty())
      m_server->fallback.headers << qMakePair(QByteArray("encryption"), encryptionHeader);
    m_server->fallback.body = body;

    int calls200 = 0;
    int callsOther = 0;
    const Model<Map> model = run(Http::get(QStringLiteral("/api/x"), asMap,
                                           {.callback200 =
                                                [&](const Map &data) {
                                                  ++calls200;
                                                  QCOMPARE(data, Map());
                                                },
                                            .callbackOther =
                                                [&](const Map &data, const QString &msg) {
                                                  ++callsOther;
                                                  QCOMPARE(data, Map());
                                                  QCOMPARE(msg, QString());
                                                }}));
    QCOMPARE(model.code, 0);
    QCOMPARE(model.msg, QString());
    QCOMPARE(model.data, Map());
    QCOMPARE(calls200, ran200 ? 1 : 0);
    // Exactly one callback runs per call, never both.
    QCOMPARE(callsOther, ran200 ? 0 : 1);
    if (consolePrefix.isEmpty()) {
      QVERIFY2(m_console.isEmpty(), qPrintable(m_console.join('\n')));
    } else {
      QCOMPARE(m_console.size(), 1);
      QVERIFY2(m_console[0].startsWith(consolePrefix), qPrintable(m_console[0]));
    }
  }

  void transportError() {
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();  // nothing listens there any more: connection refused
    // The chosen port was just freed, so nothing listens there and the connection is refused.
    ApiState::setActiveApi(QStringLiteral("http://127.0.0.1:%1").arg(port));

    int callsOther = 0;
    const Model<Map> model =
        run(Http::get(QStringLiteral("/api/ping"), asMap,
                      {.callbackOther = [&](const Map &, const QString &) { ++callsOther; }}));
    QCOMPARE(model.code, 0);
    QCOMPARE(callsOther, 1);
    // Transport failures log to the console under "http error:", unlike the "other error:" prefix
    // for decode failures.
    QCOMPARE(m_console.size(), 1);
    QVERIFY2(m_console[0].startsWith(QStringLiteral(">>>>>>>>>>>>http error: GET /api/ping - ")),
             qPrintable(m_console[0]));
  }

  void relativePathBeforeAnAddressIsChosen() {
    // With no base chosen, a relative path is never sent, yet callbackOther still runs and the
    // code is 0.
    ApiState::setActiveApi(QString());
    int callsOther = 0;
    const Model<Map> model =
        run(Http::get(QStringLiteral("/api/ping"), asMap,
                      {.callbackOther = [&](const Map &, const QString &) { ++callsOther; }}));
    QCOMPARE(model.code, 0);
    QCOMPARE(callsOther, 1);
    QVERIFY(m_server->requests().isEmpty());
  }

  void noNetwork() {
    // Forces the offline state: the request is skipped before sending and logged to debug only.
    // The override is cleared right after the call so later checks run online; init clears it as
    // well.
    Connectivity::instance().setOverride(true);
    int callsOther = 0;
    const Model<Map> model = run(Http::post(
        QStringLiteral("/api/login"), asMap,
        {.body = Map{{"a", 1}}, .callbackOther = [&](const Map &, const QString &) { ++callsOther; }}));
    Connectivity::instance().clearOverride();
    QCOMPARE(model.code, 0);
    QCOMPARE(callsOther, 1);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(
        m_debug,
        QStringList{QStringLiteral("http error: No network available, skipping request: POST /api/login")});
  }

  // The HTTP status chooses the callback; the envelope's code never does.
  void dispatch_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<QString>("expected");  // which callback ran and with what
    const QByteArray answer = "{\"code\":500,\"msg\":\"x\",\"data\":{\"id\":7}}";
    QTest::newRow("200 with code 500") << 200 << false << QStringLiteral("200:7");
    QTest::newRow("200 enciphered") << 200 << true << QStringLiteral("200:7");
    QTest::newRow("400") << 400 << false << QStringLiteral("other:7:x");
    QTest::newRow("500") << 500 << true << QStringLiteral("other:7:x");
    QTest::newRow("404") << 404 << false << QStringLiteral("other:7:x");
  }

  void dispatch() {
    QFETCH(int, status);
    QFETCH(bool, enciphered);
    QFETCH(QString, expected);
    // The envelope's code 500 disagrees with statuses like 200 to show that only the HTTP status
    // picks the callback. In every row the Model still carries code 500, msg "x" and data id 7
    // from the envelope.
    const QByteArray answer = "{\"code\":500,\"msg\":\"x\",\"data\":{\"id\":7}}";
    m_server->fallback.status = status;
    m_server->fallback.body = enciphered ? ::enciphered(answer) : answer;
    // Enciphered rows add the response header that makes Http decipher the body before parsing.
    if (enciphered) m_server->fallback.headers << qMakePair(QByteArray("encryption"), QByteArray("Yes"));

    QStringList ran;
    const Model<Map> model = run(Http::get(
        QStringLiteral("/api/x"), asMap,
        {.callback200 = [&](const Map &d) { ran << QStringLiteral("200:%1").arg(d.value("id").toInt()); },
         .callbackOther =
             [&](const Map &d, const QString &msg) {
               ran << QStringLiteral("other:%1:%2").arg(d.value("id").toInt()).arg(msg);
             }}));
    QCOMPARE(ran, QStringList{expected});
    QCOMPARE(model.code, 500);
    QCOMPARE(model.msg, QStringLiteral("x"));
    QCOMPARE(model.data.value("id").toInt(), 7);
  }

  // Each response slot is its own: overlapping calls never mix statuses or answers.
  void overlappingCalls() {
    StandInServer other;
    other.fallback.status = 401;
    other.fallback.body = "{\"code\":401,\"msg\":\"b\"}";
    m_server->fallback.body = "{\"code\":200,\"msg\":\"a\"}";
    setToken(QStringLiteral("t"));
    // Both calls start before either is awaited, and they are awaited in reverse order, so any
    // mixing of replies would show up as swapped msg values.
    auto a = Http::get(m_server->base() + "/a", asMap);
    auto b = Http::get(other.base() + "/b", asMap);
    const Model<Map> mb = run(std::move(b));
    const Model<Map> ma = run(std::move(a));
    QCOMPARE(ma.msg, QStringLiteral("a"));
    QCOMPARE(mb.msg, QStringLiteral("b"));
  }

  void unauthorizedRemovesToken_data() {
    QTest::addColumn<QString>("operation");
    for (const char *op : {"get", "post", "put", "delete", "postFile"})
      QTest::newRow(op) << QString::fromLatin1(op);
  }

  void unauthorizedRemovesToken() {
    QFETCH(QString, operation);
    setToken(QStringLiteral("tok-401"));
    m_server->fallback.status = 401;
    m_server->fallback.body = "{\"code\":401,\"msg\":\"expired\"}";

    QStringList ran;
    // One options value serves get, post and put. del and postFile get no callbacks here, so only
    // those three operations add to ran.
    const HttpOptions<Map> options{
        .body = Map{{"k", "v"}},
        .callback200 = [&](const Map &) { ran << QStringLiteral("200"); },
        .callbackOther = [&](const Map &, const QString &msg) { ran << QStringLiteral("other:") + msg; }};
    const QString path = QStringLiteral("/api/secure");
    Model<Map> model;
    if (operation == "get") model = run(Http::get(path, asMap, options));
    if (operation == "post") model = run(Http::post(path, asMap, options));
    if (operation == "put") model = run(Http::put(path, asMap, options));
    if (operation == "delete") model = run(Http::del(path, asMap, Map{{"k", "v"}}));
    if (operation == "postFile")
      model = run(Http::postFile(path, asMap, QByteArray("abc"), QStringLiteral("a.txt")));

    // This 401 has a decodable envelope, so the code is 401; unauthorizedWithoutCallbackOrToken
    // shows an empty 401 body giving 0.
    QCOMPARE(model.code, 401);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests()[0].header("token"), QByteArray("tok-401"));
    const bool hasCallbacks = operation == "get" || operation == "post" || operation == "put";
    QCOMPARE(ran, hasCallbacks ? QStringList{QStringLiteral("other:expired")} : QStringList{});
    // A 401 removes the stored token whichever operation received it.
    QVERIFY(!hasToken());

    // The token is read afresh: the next request goes out without it.
    m_server->fallback.status = 200;
    run(Http::get(path, asMap));
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(m_server->requests()[1].hasHeader("token"));
    // The header is still present, just empty, as before any token was stored.
    QCOMPARE(m_server->requests()[1].header("token"), QByteArray());
  }

  void unauthorizedWithoutCallbackOrToken() {
    m_server->fallback.status = 401;
    // An empty 401 body decodes to code 0; with no token stored, removal leaves the store empty.
    const Model<Map> model = run(Http::get(QStringLiteral("/api/secure"), asMap));
    QCOMPARE(model.code, 0);
    QVERIFY(!hasToken());
  }

  void multipartUpload() {
    setToken(QStringLiteral("tok-up"));
    m_server->fallback.headers << qMakePair(QByteArray("encryption"), QByteArray("Yes"));
    // Only the answer is enciphered; the request goes out without an Encryption header and with
    // the file bytes as given.
    m_server->fallback.body = enciphered("{\"code\":200,\"msg\":\"\",\"data\":{\"url\":\"/f/1.png\"}}");
    // The explicit length keeps the embedded NUL and the bytes after it, which the C-string
    // constructor would cut off.
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\xff binary", 18);
    const Model<Map> model =
        run(Http::postFile(QStringLiteral("/api/upload"), asMap, bytes, QStringLiteral("截图 1.png")));
    QCOMPARE(model.code, 200);
    QCOMPARE(model.data.value("url").toString(), QStringLiteral("/f/1.png"));

    QCOMPARE(m_server->requests().size(), 1);
    const auto &r = m_server->requests()[0];
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/api/upload"));
    QVERIFY(!r.hasHeader("Encryption"));
    QCOMPARE(r.header("token"), QByteArray("tok-up"));
    QList<QByteArray> expectedOrder = kHeaderOrder;
    expectedOrder.removeAll("Encryption");
    QList<QByteArray> order;
    for (const auto &h : ownHeaders(r)) order << h.first;
    QCOMPARE(order, expectedOrder);

    const QByteArray contentType = r.header("Content-Type");
    QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
    // "boundary=" is nine characters long; a quoted boundary is unquoted before building the
    // delimiter.
    QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    const qsizetype start = r.body.indexOf(delimiter);
    QVERIFY(start >= 0);
    // The part's headers end at the first blank line after the first delimiter.
    const qsizetype headEnd = r.body.indexOf("\r\n\r\n", start);
    const QByteArray partHead = r.body.mid(start, headEnd - start);
    QVERIFY2(partHead.contains("Content-Disposition: form-data; name=\"file\"; filename=\"截图 1.png\""),
             partHead.constData());
    QVERIFY2(partHead.contains("Content-Type: application/octet-stream"), partHead.constData());
    const qsizetype bodyStart = headEnd + 4;
    // File content ends right before CRLF followed by the closing "--boundary--".
    const qsizetype bodyEnd = r.body.indexOf("\r\n" + delimiter + "--", bodyStart);
    QCOMPARE(r.body.mid(bodyStart, bodyEnd - bodyStart), bytes);  // sent unchanged
    QCOMPARE(r.body.count(delimiter), 2);                         // one part, then the closing delimiter
  }

  void uploadFailureGoesToDebugLog() {
    // Upload decode failures go to the debug log, unlike the console line an ordinary get writes.
    m_server->fallback.body = "not json";
    const Model<Map> model =
        run(Http::postFile(QStringLiteral("/api/upload"), asMap, "x", QStringLiteral("x.txt")));
    QCOMPARE(model.code, 0);
    QVERIFY(m_console.isEmpty());
    QCOMPARE(m_debug.size(), 1);
    QVERIFY2(m_debug[0].startsWith(QStringLiteral("other error: ")), qPrintable(m_debug[0]));
  }

  void timeout() {
    // The server accepts the request but never answers, so only Http's own limit ends the call;
    // 4500 ms leaves slack under 5 seconds.
    m_server->fallback.hold = true;
    int callsOther = 0;
    QElapsedTimer clock;
    clock.start();
    const Model<Map> model =
        run(Http::get(QStringLiteral("/api/slow"), asMap,
                      {.callbackOther = [&](const Map &, const QString &) { ++callsOther; }}));
    QVERIFY2(clock.elapsed() >= 4500, "the request gave up before its 5-second limit");
    QCOMPARE(model.code, 0);
    QCOMPARE(callsOther, 1);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_debug, QStringList{QStringLiteral("http error: Request timed out: GET /api/slow")});
  }

  void tryRunSwallowsErrors() {
    // tryRun wraps the callable's result in an optional, or returns an empty one when it throws,
    // even a non-standard type such as int.
    QCOMPARE(Http::tryRun([] { return 3; }), std::optional<int>(3));
    QCOMPARE(Http::tryRun([]() -> int { throw std::runtime_error("boom"); }), std::optional<int>());
    bool ran = false;
    Http::tryRun([&] {
      ran = true;
      throw 1;
    });
    QVERIFY(ran);
  }
};

QTEST_GUILESS_MAIN(TstHttp)
#include "tst_http.moc"
