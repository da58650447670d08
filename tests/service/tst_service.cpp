// The local service over loopback: transport (cipher, envelope, status rules), accounts, refusals of bad
// input, uploads, nodes as real SOCKS5 servers, events, payments, tickets and the admin command line.
#include <openssl/evp.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

#include "deployment.h"

namespace {

// The payload cipher, written here from its definition: AES-128-CTR, key = IV = the 16 key bytes.
QByteArray ctr(const QByteArray &in) {
  // Counter mode turns the block cipher into a key stream combined with the input, so this one
  // function both enciphers and deciphers, and the output is exactly as long as the input; no
  // final call is needed because a stream mode holds back no padding bytes.
  const QByteArray key(deployment::kPayloadKey);
  EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
  const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
  EVP_EncryptInit_ex(c, EVP_aes_128_ctr(), nullptr, k, k);
  QByteArray out(in.size(), '\0');
  int n = 0;
  EVP_EncryptUpdate(c, reinterpret_cast<unsigned char *>(out.data()), &n,
                    reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()));
  EVP_CIPHER_CTX_free(c);
  return out;
}
// The cipher bytes travel as Base64 text; an empty input gives an empty output, which the
// known-answer test checks.
QByteArray encipher(const QByteArray &plain) { return ctr(plain).toBase64(); }
// The reverse of encipher: Base64 decoding first, then the same key stream.
QByteArray decipher(const QByteArray &b64) { return ctr(QByteArray::fromBase64(b64)); }

// One answer as the tests see it. The accessors read the envelope decoded from the body, so a body
// that was not a JSON object leaves code() at 0, msg() empty and data() an empty object.
struct Reply {
  // Stays 0 when no HTTP status came back, as when finish stops waiting before the reply ended.
  int status = 0;
  QJsonObject envelope;
  QByteArray raw;
  QByteArray encryptionHeader;
  int code() const { return envelope.value("code").toInt(); }
  QString msg() const { return envelope.value("msg").toString(); }
  QJsonObject data() const { return envelope.value("data").toObject(); }
};

// Per-call request settings, filled with C++20 designated initializers, which must name fields in
// declaration order: Options{.token = t, .deviceId = d} compiles but the reverse order does not,
// so reordering these fields breaks the calls below.
struct Options {
  QString token;
  QByteArray lang = "en-US";
  // When true, both the query and the JSON body are enciphered and the Encryption header is sent;
  // false sends everything in plain text.
  bool encrypt = true;
  QByteArray rawBody;  // sent as it is when not empty
  QList<std::pair<QString, QString>> query;
  // newAccount signs in with this default, which deviceEventsGoOnlyToASessionOfThatDevice relies
  // on when it names the same device.
  QByteArray deviceId = "test-device-1";
  QByteArray platform = "3";
};

// A body of the given size whose first bytes are the given magic.
QByteArray fileWith(const QByteArray &magic, qsizetype size) {
  // Pads with 'x' up to the size; a size below the magic's length keeps the magic whole. Example:
  // a four-byte magic and size 1024 give the four magic bytes and 1020 'x' bytes.
  QByteArray b = magic;
  b.append(QByteArray(qMax<qsizetype>(0, size - magic.size()), 'x'));
  return b;
}

}  // namespace

class TestService : public QObject {
  Q_OBJECT

 private:
  // Data folder of the main service; requestsAreRecordedWithoutSecrets reads the database files
  // here directly rather than through m_dataDir, which OtherService may swap.
  QTemporaryDir m_dir;
  QProcess m_service;
  // Base URL read from the service's start-up line; OtherService swaps it for the length of its
  // scope, so call, upload and nodePort reach whichever service is current.
  QString m_base;
  QString m_dataDir;  // the data folder of the service m_base names
  // Console output gathered across reads, because readAllStandardOutput drains what it hands back.
  QByteArray m_output;
  QNetworkAccessManager m_nam;
  // Counts the accounts newAccount made, so each new one gets an address not used before.
  int m_accounts = 0;

  // Builds and sends one API request as the client does, then blocks in finish. Query items are
  // form-encoded first; when enciphering, that whole text is enciphered, Base64-encoded and
  // percent-encoded into one encryption_data item, since Base64 may hold '+', '/' and '=' that a
  // query would misread. The JSON body is compact, enciphered when encrypt is set, and used only
  // when rawBody is empty.
  Reply call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
             const Options &o = {}) {
    QUrl url(m_base + path);
    if (!o.query.isEmpty()) {
      QUrlQuery plain;
      for (const auto &item : o.query) plain.addQueryItem(item.first, item.second);
      if (o.encrypt) {
        QString form = plain.toString(QUrl::FullyEncoded);
        QUrlQuery q;
        q.addQueryItem(
            QStringLiteral("encryption_data"),
            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(encipher(form.toUtf8())))));
        // StrictMode takes the already percent-encoded text as it stands instead of letting QUrl
        // decode or re-encode it.
        url.setQuery(q.toString(QUrl::FullyEncoded), QUrl::StrictMode);
      } else {
        url.setQuery(plain);
      }
    }
    QNetworkRequest req(url);
    // The token header always goes out, empty when there is no token, so anonymous calls and calls
    // with a forged token reach the service the same way.
    req.setRawHeader("token", o.token.toUtf8());
    if (o.encrypt) req.setRawHeader("Encryption", "Yes");
    req.setRawHeader("lang", o.lang);
    req.setRawHeader("ver", "v1.3.0");
    req.setRawHeader("platform", o.platform);
    // Percent-encoded, so "Test Box/1" goes out as Test%20Box%2F1.
    req.setRawHeader("model", QUrl::toPercentEncoding(QStringLiteral("Test Box/1")));
    req.setRawHeader("version", QUrl::toPercentEncoding(QStringLiteral("Debian 12")));
    req.setRawHeader("deviceId", o.deviceId);
    req.setRawHeader("clientIp", "127.0.0.1");
    req.setRawHeader("channelCode", "C001");
    req.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
    QByteArray payload = o.rawBody;
    // An empty body object sends no payload at all; the "empty body" row of the bad-input test
    // uses this to reach the missing-field refusal.
    if (payload.isEmpty() && !body.isEmpty()) {
      payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
      if (o.encrypt) payload = encipher(payload);
    }
    // sendCustomRequest lets one helper send GET, POST, PUT and DELETE, each with a body when
    // there is one.
    QNetworkReply *reply = m_nam.sendCustomRequest(req, method, payload);
    return finish(reply);
  }

  // Runs a local event loop until the reply finishes or 15 seconds pass; after that time-out the
  // reply may still be running, so status stays 0. The body is deciphered only when the answer
  // carries Encryption: Yes, so plain answers parse as they are, and anything that is not a JSON
  // object leaves an empty envelope.
  Reply finish(QNetworkReply *reply) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply r;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.raw = reply->readAll();
    // Qt looks up header names without regard to case, so this finds the header whether the
    // service writes it as Encryption or encryption.
    r.encryptionHeader = reply->rawHeader("encryption");
    const QByteArray text = r.encryptionHeader == "Yes" ? decipher(r.raw) : r.raw;
    r.envelope = QJsonDocument::fromJson(text).object();
    reply->deleteLater();
    return r;
  }

  // Sends a multipart form with one part named "file"; unlike call it enciphers nothing and sets
  // only token and lang. The part always claims application/octet-stream and the name defaults to
  // shot.png, so the service can judge a file only by its bytes, which the "text named .png" row
  // depends on.
  Reply upload(const QString &path, const QByteArray &bytes, const QString &token,
               const QString &fileName = "shot.png") {
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    part.setBody(bytes);
    multi->append(part);
    QNetworkRequest req(QUrl(m_base + path));
    req.setRawHeader("token", token.toUtf8());
    req.setRawHeader("lang", "en-US");
    QNetworkReply *reply = m_nam.post(req, multi);
    // Parenting the multipart to the reply frees it together with the reply, after the upload has
    // been sent.
    multi->setParent(reply);
    return finish(reply);
  }

  // Plain GET for pages and files the service hands out by URL; writes the status only when a
  // pointer is given.
  QByteArray get(const QString &url, int *status = nullptr) {
    QNetworkReply *reply = m_nam.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (status) *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
  }

  // Runs the service program in admin mode on m_dataDir, so inside an OtherService scope the
  // command acts on that service's data. Answers trimmed standard output; the exit code goes to
  // exitCode when asked for.
  QString admin(const QStringList &args, int *exitCode = nullptr) {
    QProcess p;
    p.start(qEnvironmentVariable("BREVANE_SERVICE"), QStringList{"admin", "--data", m_dataDir} + args);
    p.waitForFinished(15000);
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

  // The newest code the outbox holds for an address, read as a person running the demo would read it.
  QString codeFromOutbox(const QString &email) {
    // One line per message in the data folder; if the file cannot be opened the code is empty.
    QFile f(QDir(m_dataDir).filePath("outbox.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString code;
    static const QRegularExpression re("code=(\\d{6})");
    // Each line for the address overwrites code, so the last one in the file wins; a matching line
    // without a six-digit code= leaves code empty. The match on "to=" plus the address is a
    // substring test.
    for (const QByteArray &line : f.readAll().split('\n'))
      if (line.contains("to=" + email.toUtf8())) code = re.match(QString::fromUtf8(line)).captured(1);
    return code;
  }

  struct Account {
    QString digitalId, email, password, token;
  };

  // Makes a fresh signed-in account through the public API in the order the service needs: a
  // digital ID, a code mailed to the address, registration with the code read back from the
  // outbox, then login. A failed registration is only warned about, and the token then comes back
  // empty.
  Account newAccount(const QString &inviter = {}) {
    Account a;
    // The counter is raised first, so the first account is user1, the tenth user10.
    a.email = QStringLiteral("user%1@example.com").arg(++m_accounts);
    // One digit keeps the password at nine characters, inside the 8 to 12 rule the bad-input test
    // checks; the third account gets digit 3, the tenth digit 0, so passwords repeat while
    // addresses do not.
    a.password = QStringLiteral("Secret%1pw").arg(m_accounts % 10);
    a.digitalId = call("GET", "/api/uuid").data().value("digital_id").toString();
    call("GET", "/api/email/code", {},
         Options{.query = {{"email", a.email}, {"is_retrieve_password", "false"}}});
    const Reply reg = call("POST", "/api/register",
                           {{"digital_id", a.digitalId},
                            {"password", a.password},
                            {"email", a.email},
                            {"code", codeFromOutbox(a.email)},
                            {"share_digital_id", inviter}});
    if (reg.code() != 200) qWarning() << "register failed" << reg.msg();
    a.token = call("POST", "/api/login", {{"account", a.digitalId}, {"password", a.password}})
                  .data()
                  .value("token")
                  .toString();
    return a;
  }

  // Walks the catalogue of every region (region empty): groups, then countries, then nodes. The
  // port arrives as a string and is converted; an unknown id gives 0.
  int nodePort(qint64 nodeId) {
    const Reply tree = call("GET", "/api/server/node/tree", {}, Options{.query = {{"region", ""}}});
    for (const auto &g : tree.data().value("groups").toArray())
      for (const auto &c : g.toObject().value("countries").toArray())
        for (const auto &n : c.toObject().value("nodes").toArray())
          if (n.toObject().value("id").toInteger() == nodeId)
            return n.toObject().value("port").toString().toInt();
    return 0;
  }

  // Starts a service on a free loopback port; answers its base address, or an empty one on failure.
  static QString startService(QProcess &service, const QString &dataDir, const QStringList &extra = {}) {
    // Separate channels keep the start-up line on standard output apart from standard error, which
    // initTestCase shows when a start fails.
    service.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system pick a free port; the address really used is read back from the
    // start-up line.
    service.start(qEnvironmentVariable("BREVANE_SERVICE"),
                  QStringList{"--listen", "127.0.0.1:0", "--data", dataDir, "--node-port-base", "0"} + extra);
    if (!service.waitForStarted(5000)) return {};
    static const QRegularExpression ready("listening on (http://\\S+)");
    QByteArray output;
    QString base;
    (void)QTest::qWaitFor(
        [&] {
          // Output is gathered across reads because the line may arrive in pieces, and each pass
          // matches against everything so far. The base is also stored as the process's "base"
          // property for gatedPort, and the wait ends at once if the process has exited, or after
          // 20 seconds.
          output += service.readAllStandardOutput();
          base = ready.match(QString::fromUtf8(output)).captured(1);
          service.setProperty("base", base.toUtf8());
          return !base.isEmpty() || service.state() == QProcess::NotRunning;
        },
        20000);
    // The wait's own result is not needed: an empty base already tells the caller the start
    // failed.
    return base;
  }

  // A second service with its own data folder and limits; calls go to it while this lives.
  struct OtherService {
    // Scope guard: the constructor points the test's m_base and m_dataDir at the new service and
    // the destructor puts the saved ones back, so every helper, admin included, follows it while
    // it lives. prepare runs on the still empty folder before the start.
    TestService *test;
    // Declared before process, so members are destroyed process first and folder last, after the
    // destructor body has already stopped the service.
    QTemporaryDir dir;
    QProcess process;
    QString savedBase, savedData;
    OtherService(TestService *t, const QStringList &extra,
                 const std::function<void(const QString &)> &prepare = {})
        : test(t), savedBase(t->m_base), savedData(t->m_dataDir) {
      if (prepare) prepare(dir.path());
      t->m_base = startService(process, dir.path(), extra);
      t->m_dataDir = dir.path();
    }
    // Restores the addresses before stopping the process, so calls made after this scope reach the
    // main service.
    ~OtherService() {
      test->m_base = savedBase;
      test->m_dataDir = savedData;
      process.terminate();
      process.waitForFinished(10000);
    }
  };

  // The status line a raw request gets, read until the service closes the connection (at most 8 s).
  static QByteArray rawStatus(quint16 port, const QByteArray &request) {
    // A raw socket, so the request bytes reach the service exactly as given, including an
    // unfinished head.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000)) return "no connection";
    s.write(request);
    QByteArray answer;
    // Reads in 200 ms steps until the service closes the connection or 8 seconds pass; a
    // connection the service keeps open costs the full 8 seconds.
    QDeadlineTimer deadline(8000);
    while (s.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
      s.waitForReadyRead(200);
      answer += s.readAll();
    }
    answer += s.readAll();
    // The first 12 bytes are the protocol and status code; "no connection" matches no expected
    // status.
    return answer.left(12);  // "HTTP/1.1 NNN"
  }

  // A service whose requests time out after one second, for the tests of unfinished requests.
  QTemporaryDir m_gatedDir;
  // Started by the first test that asks for its port and kept until cleanupTestCase.
  QProcess m_gated;
  quint16 gatedPort() {
    if (m_gated.state() == QProcess::NotRunning)
      startService(m_gated, m_gatedDir.path(), {"--request-timeout", "1"});
    // Takes the port from the end of the base stored by startService: a base ending in :40123
    // gives 40123. If the start failed the property is empty and the port 0, which the callers
    // refuse.
    static const QRegularExpression port(":(\\d+)$");
    return quint16(
        port.match(QString::fromUtf8(m_gated.property("base").toByteArray())).captured(1).toUInt());
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString program = qEnvironmentVariable("BREVANE_SERVICE");
    QVERIFY2(QFile::exists(program), "BREVANE_SERVICE must name the service program");
    m_dataDir = m_dir.path();
    // Every test signs up from this one address, far more often than a person would.
    m_base = startService(m_service, m_dataDir, {"--caller-codes", "1000", "--caller-failures", "1000"});
    // On failure the service's standard error becomes the failure message.
    QVERIFY2(!m_base.isEmpty(), m_service.readAllStandardError().constData());
  }

  void cleanupTestCase() {
    if (m_gated.state() != QProcess::NotRunning) {
      m_gated.terminate();
      m_gated.waitForFinished(10000);
    }
    if (m_service.state() == QProcess::NotRunning) return;
    // Node 101's port must be read while the service still answers; after termination it is used
    // to check that the node servers went down with it.
    const int port = nodePort(101);
    m_service.terminate();
    QVERIFY(m_service.waitForFinished(10000));
    // QProcess::terminate sends SIGTERM on Unix; exit code 0 means the service ended on its own
    // after that signal.
    QCOMPARE(m_service.exitCode(), 0);
    // The node servers go with the service.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(!s.waitForConnected(1000));
  }

  void cipherMatchesTheDeploymentDefinition() {
    // The known answer holds only for one particular key, so a build with another key skips the
    // test.
    if (QByteArray(deployment::kPayloadKey) != "Brv1DemoKey2026x") QSKIP("known answer is for the demo key");
    // Known answer from an outside implementation of AES-128-CTR with this key and IV: 18 bytes, two counter
    // blocks.
    QCOMPARE(encipher(R"({"code":200,"x":1})"), QByteArray("Fcds/TcQtKg62FrmgZa+WlA4"));
    QCOMPARE(encipher(""), QByteArray(""));
  }

  void answersAreEncipheredEnvelopes() {
    // /api/ping needs neither token nor query, so it tests the answer side of the transport alone.
    const Reply r = call("GET", "/api/ping");
    QCOMPARE(r.status, 200);
    QCOMPARE(r.encryptionHeader, QByteArray("Yes"));
    // A body beginning with '{' would be plain JSON rather than cipher text.
    QVERIFY2(!r.raw.startsWith('{'), "the answer body must be cipher text");
    QCOMPARE(r.code(), 200);
    QVERIFY(r.envelope.contains("msg"));
    QVERIFY(r.envelope.value("data").isObject());
  }

  void enciphersQueriesAndBodiesBothWays() {
    // Query text in form encoding, enciphered into "encryption_data".
    const Reply anno =
        call("GET", "/api/article", {}, Options{.query = {{"type", "2"}, {"page", "1"}, {"limit", "2"}}});
    QCOMPARE(anno.code(), 200);
    QCOMPARE(anno.data().value("list").toArray().size(), 2);
    QCOMPARE(anno.data().value("total").toInt(), 3);
    // The same request in plain text gives the same answer.
    const Reply plain =
        call("GET", "/api/article", {},
             Options{.encrypt = false, .query = {{"type", "2"}, {"page", "1"}, {"limit", "2"}}});
    // The plain request is only equal if the service reads encryption_data and a plain query as
    // the same items.
    QCOMPARE(plain.data(), anno.data());
    // Language picks the texts.
    const Reply zh = call("GET", "/api/article/category", {}, Options{.lang = "zh-CN"});
    const Reply en = call("GET", "/api/article/category", {}, Options{.lang = "en-US"});
    QCOMPARE(zh.data().value("list").toArray().first().toObject().value("name").toString(),
             QStringLiteral("新手入门"));
    QCOMPARE(en.data().value("list").toArray().first().toObject().value("name").toString(),
             QStringLiteral("Getting started"));
  }

  void accountFlowWithCodeFromTheOutbox() {
    const QString email = "flow@example.com", password = "Abcdefg123";
    const Reply uuid = call("GET", "/api/uuid");
    const QString digitalId = uuid.data().value("digital_id").toString();
    // Digital IDs are eight digits, hence the anchored pattern.
    QVERIFY(QRegularExpression("^\\d{8}$").match(digitalId).hasMatch());

    QCOMPARE(call("GET", "/api/email/code", {},
                  Options{.query = {{"email", email}, {"is_retrieve_password", "false"}}})
                 .code(),
             200);
    const QString code = codeFromOutbox(email);
    QVERIFY(QRegularExpression("^\\d{6}$").match(code).hasMatch());
    // The admin command reads the same code as the outbox, so support and outbox agree.
    QCOMPARE(admin({"latest-code", email}), code);

    // The wrong code differs from the real one in every case: 000000, unless the real code happens
    // to be 000000, when 111111 is used instead.
    const Reply wrong = call("POST", "/api/register",
                             {{"digital_id", digitalId},
                              {"password", password},
                              {"email", email},
                              {"code", code == "000000" ? "111111" : "000000"},
                              {"share_digital_id", ""}});
    QVERIFY(wrong.code() != 200);
    const Reply reg = call("POST", "/api/register",
                           {{"digital_id", digitalId},
                            {"password", password},
                            {"email", email},
                            {"code", code},
                            {"share_digital_id", ""}});
    QCOMPARE(reg.code(), 200);
    QCOMPARE(reg.data().value("digital_id").toString(), digitalId);
    // A code belongs to its address.
    QVERIFY(call("POST", "/api/register",
                 {{"digital_id", call("GET", "/api/uuid").data().value("digital_id").toString()},
                  {"password", password},
                  {"email", "other@example.com"},
                  {"code", code},
                  {"share_digital_id", ""}})
                .code() != 200);
    // The digital ID is taken now, and so is the address.
    QVERIFY(call("POST", "/api/register",
                 {{"digital_id", digitalId},
                  {"password", password},
                  {"email", "third@example.com"},
                  {"code", code},
                  {"share_digital_id", ""}})
                .code() != 200);

    const Reply byId = call("POST", "/api/login", {{"account", digitalId}, {"password", password}});
    QCOMPARE(byId.code(), 200);
    const QString token = byId.data().value("token").toString();
    // Session tokens are 64 lowercase hex characters.
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(token).hasMatch());
    // Signing in by e-mail works with the address in other letter case.
    QCOMPARE(call("POST", "/api/login", {{"account", "FLOW@example.com"}, {"password", password}}).code(),
             200);
    // The password differs from the right one only in its last character and is refused with 403.
    QCOMPARE(call("POST", "/api/login", {{"account", digitalId}, {"password", "Abcdefg124"}}).code(), 403);

    const Reply user = call("GET", "/api/user", {}, Options{.token = token});
    QCOMPARE(user.status, 200);
    QCOMPARE(user.data().value("digital_id").toString(), digitalId);
    QCOMPARE(user.data().value("email").toString(), email);
    QCOMPARE(user.data().value("vip_type").toInt(), 1);
    // The password is never part of the user record handed out.
    QCOMPARE(user.data().value("password").toString(), QString());

    // Password change, then sign-out revokes the token.
    QCOMPARE(call("PUT", "/api/user/password", {{"password", password}, {"new_password", "Newpass789"}},
                  Options{.token = token})
                 .code(),
             200);
    QCOMPARE(call("POST", "/api/login", {{"account", email}, {"password", "Newpass789"}}).code(), 200);
    QCOMPARE(call("POST", "/api/user/logout", {}, Options{.token = token}).code(), 200);
    // After sign-out the HTTP status itself is 401, not just the envelope code.
    QCOMPARE(call("GET", "/api/user", {}, Options{.token = token}).status, 401);

    // Forgotten password: a reset code, checked, then spent on the new password.
    QCOMPARE(call("GET", "/api/email/code", {},
                  Options{.query = {{"email", email}, {"is_retrieve_password", "true"}}})
                 .code(),
             200);
    const QString reset = codeFromOutbox(email);
    // The reset code is checked first and then spent on the new password in the next call.
    QCOMPARE(call("POST", "/api/verify_code", {{"email", email}, {"code", reset}}).code(), 200);
    QCOMPARE(
        call("PUT", "/api/password", {{"email", email}, {"code", reset}, {"password", "Reset12345"}}).code(),
        200);
    QCOMPARE(call("POST", "/api/login", {{"account", email}, {"password", "Reset12345"}}).code(), 200);
  }

  void aResentCodeReplacesTheEarlierOneAndBurstsAreRefused() {
    const QString email = "resend@example.com";
    const Options ask{.query = {{"email", email}, {"is_retrieve_password", "false"}}};
    QCOMPARE(call("GET", "/api/email/code", {}, ask).code(), 200);
    const QString first = codeFromOutbox(email);
    QCOMPARE(call("GET", "/api/email/code", {}, ask).code(), 200);
    const QString second = codeFromOutbox(email);
    // Two codes in a row can be equal by chance, so the earlier code is checked as replaced only
    // when they differ.
    if (first != second)
      QVERIFY(call("POST", "/api/verify_code", {{"email", email}, {"code", first}}).code() != 200);
    QCOMPARE(call("POST", "/api/verify_code", {{"email", email}, {"code", second}}).code(), 200);
    // With the two requests before, five requests for this address pass; the sixth gets 429.
    for (int i = 0; i < 3; ++i) QCOMPARE(call("GET", "/api/email/code", {}, ask).code(), 200);
    const Reply burst = call("GET", "/api/email/code", {}, ask);
    QCOMPARE(burst.code(), 429);
    QVERIFY(burst.msg().contains("Too many"));
  }

  void signedInEndpointsAnswer401WithoutToken_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token");
    const QList<std::pair<QByteArray, QString>> endpoints{{"GET", "/api/user"},
                                                          {"GET", "/api/traffic/stat"},
                                                          {"GET", "/api/ticket/unread"},
                                                          {"POST", "/api/user/logout"},
                                                          {"GET", "/api/server/node/config"},
                                                          {"POST", "/api/user/device/connect"},
                                                          {"GET", "/api/user/device"},
                                                          {"DELETE", "/api/user/device"},
                                                          {"POST", "/api/payment/pay/vipCard"},
                                                          {"GET", "/api/payment/order/list"},
                                                          {"GET", "/api/ticket"},
                                                          {"POST", "/api/upload"},
                                                          {"GET", "/api/user_share/total"},
                                                          {"POST", "/api/user_share/receive"},
                                                          {"PUT", "/api/user/password"},
                                                          {"GET", "/api/poll/event"}};
    for (const auto &endpoint : endpoints) {
      const QByteArray m = endpoint.first;
      const QString p = endpoint.second;
      // Two rows per endpoint: no token at all, and 64 'a' characters, shaped like a real token
      // but never issued.
      QTest::addRow("%s %s no token", m.constData(), qPrintable(p)) << m << p << QString();
      QTest::addRow("%s %s forged token", m.constData(), qPrintable(p)) << m << p << QString(64, u'a');
    }
  }
  void signedInEndpointsAnswer401WithoutToken() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, token);
    // A device id that no test queues events for, so the poll endpoint cannot answer anything but
    // the refusal.
    const Reply r = call(method, path, {}, Options{.token = token, .deviceId = "device-without-events"});
    QCOMPARE(r.status, 401);
    QCOMPARE(r.code(), 401);
    QVERIFY(!r.msg().isEmpty());
  }

  void badInputIsRefusedInTheCallersLanguage_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");  // sent as it is; "@" prefix: enciphered first
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("english");  // part of the English message
    QTest::addColumn<QString>("chinese");  // part of the Chinese message

    // Sent raw with the Encryption header, since call enciphers by default, so the service tries
    // to decipher text that is not Base64.
    QTest::newRow("undecipherable body")
        << QByteArray("POST") << "/api/login" << QByteArray("%%%not base64%%%") << false << "deciphered"
        << "解密";
    QTest::newRow("not JSON") << QByteArray("POST") << "/api/login" << QByteArray("@{account:") << false
                              << "not valid JSON"
                              << "JSON";
    QTest::newRow("JSON array") << QByteArray("POST") << "/api/login" << QByteArray("@[1,2,3]") << false
                                << "JSON object"
                                << "JSON 对象";
    QTest::newRow("wrong type") << QByteArray("POST") << "/api/login"
                                << QByteArray(R"(@{"account":12,"password":"x"})") << false << "Wrong type"
                                << "类型错误";
    QTest::newRow("missing field") << QByteArray("POST") << "/api/login"
                                   << QByteArray(R"(@{"account":"12345678"})") << false << "Missing field"
                                   << "缺少参数";
    // No bytes at all: call then sends no payload, and the service finds the required fields
    // missing.
    QTest::newRow("empty body") << QByteArray("POST") << "/api/login" << QByteArray() << false
                                << "Missing field"
                                << "缺少参数";
    QTest::newRow("password rule") << QByteArray("PUT") << "/api/password"
                                   << QByteArray(R"(@{"email":"a@b.com","code":"123456","password":"short"})")
                                   << false << "8 to 12"
                                   << "8~12";
    QTest::newRow("e-mail rule") << QByteArray("POST") << "/api/verify_code"
                                 << QByteArray(R"(@{"email":"not-an-address","code":"123456"})") << false
                                 << "Email is invalid"
                                 << "邮箱";
    QTest::newRow("integer expected") << QByteArray("POST") << "/api/user/device/connect"
                                      << QByteArray(R"(@{"node_id":"101"})") << true << "Wrong type"
                                      << "类型错误";
    QTest::newRow("fraction for integer")
        << QByteArray("POST") << "/api/payment/pay/vipCard"
        << QByteArray(R"(@{"channel_id":1.5,"vip_config_id":2})") << true << "Wrong type"
        << "类型错误";
    QTest::newRow("unknown node") << QByteArray("POST") << "/api/user/device/connect"
                                  << QByteArray(R"(@{"node_id":999999})") << true << "No such node"
                                  << "节点不存在";
    QTest::newRow("unknown plan") << QByteArray("POST") << "/api/payment/pay/vipCard"
                                  << QByteArray(R"(@{"channel_id":1,"vip_config_id":77})") << true
                                  << "No such plan"
                                  << "套餐不存在";
    // 3 MB of 'A' sent raw, over the body limit before any deciphering.
    QTest::newRow("huge body") << QByteArray("POST") << "/api/login" << QByteArray(3 * 1024 * 1024, 'A')
                               << false << "too large"
                               << "过大";
    // The 5000-character account is enciphered like any other body, so only its length is at
    // fault.
    QTest::newRow("huge field") << QByteArray("POST") << "/api/login"
                                << QByteArray("@{\"account\":\"" + QByteArray(5000, 'a') +
                                              "\",\"password\":\"x\"}")
                                << false << "too long"
                                << "过长";
    QTest::newRow("attachment not ours")
        << QByteArray("POST") << "/api/ticket"
        << QByteArray(
               "@{\"theme_id\":1,\"email\":\"\",\"content\":\"hi\",\"attachment\":"
               "[{\"file_name\":\"a\",\"url\":\"http://127.0.0.1/etc/passwd\"}]}")
        << true << "Invalid attachment"
        << "附件无效";
  }
  void badInputIsRefusedInTheCallersLanguage() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedIn);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // Function-local static: the account is made on the first row that runs and reused by every
    // later one.
    static Account account = newAccount();
    // "@" rows are enciphered once here, before the loop over the two languages.
    QByteArray sent = body.startsWith('@') ? encipher(body.mid(1)) : body;
    for (const QByteArray &lang : {QByteArray("en-US"), QByteArray("zh-CN")}) {
      Options o{.token = signedIn ? account.token : QString(), .lang = lang, .rawBody = sent};
      if (sent.isEmpty()) o.rawBody.clear();
      const Reply r = call(method, path, {}, o);
      // Refusals of bad input come as HTTP 200 with the error in the envelope; code 0 would mean
      // no envelope could be read at all.
      QCOMPARE(r.status, 200);
      QVERIFY2(r.code() != 200 && r.code() != 0, qPrintable(r.msg()));
      QVERIFY2(r.msg().contains(lang == "en-US" ? english : chinese), qPrintable(r.msg()));
    }
    QCOMPARE(call("GET", "/api/ping").code(), 200);  // still answering
  }

  void uploadsAcceptOnlyPicturesUpToTenMegabytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    // The same magic serves the two size rows, so only the length decides them.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("png") << fileWith(png, 2048) << 200;
    QTest::newRow("jpeg") << fileWith(QByteArray::fromHex("ffd8ffe0"), 1024) << 200;
    QTest::newRow("gif") << fileWith("GIF89a", 512) << 200;
    // The size argument is needed because the literal holds NUL bytes, where the plain C-string
    // constructor would stop.
    QTest::newRow("webp") << fileWith(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), 512) << 200;
    // 10 * 1024 * 1024 is 10485760 bytes, which passes; one byte more gets 413.
    QTest::newRow("exactly 10 MB") << fileWith(png, 10 * 1024 * 1024) << 200;
    QTest::newRow("10 MB and one byte") << fileWith(png, 10 * 1024 * 1024 + 1) << 413;
    QTest::newRow("text named .png") << QByteArray("hello, I am text") << 415;
    QTest::newRow("html") << QByteArray("<html><script>alert(1)</script></html>") << 415;
    // The literal is split so the \x7f escape ends there, since the letters after it are hex
    // digits and would otherwise be read into the same escape.
    QTest::newRow("executable") << fileWith(
                                       "\x7f"
                                       "ELF",
                                       4096)
                                << 415;
    QTest::newRow("empty") << QByteArray() << 400;
  }
  void uploadsAcceptOnlyPicturesUpToTenMegabytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    // A function-local static again: one account for all rows.
    static Account account = newAccount();
    const Reply r = upload("/api/upload", bytes, account.token);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.code(), code);
    if (code != 200) return;
    const QString url = r.data().value("urls").toArray().first().toString();
    // Stored names are 32 hex characters plus an extension for the picture type, whatever the
    // uploaded name was.
    QVERIFY2(QRegularExpression("/uploads/[0-9a-f]{32}\\.(png|jpg|gif|webp)$").match(url).hasMatch(),
             qPrintable(url));
    int status = 0;
    // The stored file comes back byte for byte under the URL the upload answered.
    QCOMPARE(get(url, &status), bytes);
    QCOMPARE(status, 200);
  }

  void uploadsCannotReachOtherFiles_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("dot dot") << QByteArray("/uploads/../service.db");
    QTest::newRow("encoded dot dot") << QByteArray("/uploads/%2e%2e/service.db");
    QTest::newRow("encoded slash") << QByteArray("/uploads/..%2fservice.db");
    // Decoding once leaves %2e%2e%2f, which a second decoding would turn into ../.
    QTest::newRow("double encoded") << QByteArray("/uploads/%252e%252e%252fservice.db");
    QTest::newRow("outbox") << QByteArray("/uploads/..%2foutbox.txt");
    QTest::newRow("absolute") << QByteArray("/uploads/%2fetc%2fpasswd");
    QTest::newRow("backslash") << QByteArray("/uploads/..%5cservice.db");
    // A name of the stored shape that was never uploaded must not be served either.
    QTest::newRow("stored-looking name") << QByteArray("/uploads/0123456789abcdef0123456789abcdef.png");
  }
  void uploadsCannotReachOtherFiles() {
    QFETCH(QByteArray, target);
    // A raw request, so no client library tidies the path first.
    QTcpSocket s;
    // Host and port come from m_base, so the raw request goes to the main service.
    s.connectToHost(QUrl(m_base).host(), quint16(QUrl(m_base).port()));
    QVERIFY(s.waitForConnected(3000));
    s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    // Complete once the headers and as many body bytes as they announce have arrived.
    const auto complete = [&answer] {
      // Example: headers ending at offset 100 with Content-Length: 50 make the answer complete at
      // 100 + 4 + 50 = 154 bytes; without a length header the headers alone suffice.
      const qsizetype end = answer.indexOf("\r\n\r\n");
      if (end < 0) return false;
      static const QRegularExpression length("content-length:\\s*(\\d+)",
                                             QRegularExpression::CaseInsensitiveOption);
      const auto m = length.match(QString::fromLatin1(answer.left(end)));
      return !m.hasMatch() || answer.size() - end - 4 >= m.captured(1).toLongLong();
    };
    // Ends once the answer is complete or the service has closed the socket, within 5 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
          answer += s.readAll();
          return complete() || s.state() == QAbstractSocket::UnconnectedState;
        },
        5000));
    answer += s.readAll();
    // Beyond the status, the body must hold no sign of the database, the outbox's code= lines or a
    // system password file.
    QVERIFY2(!answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    QVERIFY(!answer.contains("SQLite format"));
    QVERIFY(!answer.contains("code="));
    QVERIFY(!answer.contains("root:"));
  }

  void nodeConfigLeadsThroughARealSocksServer() {
    const Account a = newAccount();
    const Reply cfg = call("GET", "/api/server/node/config", {},
                           Options{.token = a.token, .query = {{"id", "101"}, {"region", "cn"}}});
    QCOMPARE(cfg.code(), 200);
    const QString outboundText = cfg.data().value("app_config_content").toString();
    // The outbound is a single JSON object, not a list holding one.
    QVERIFY2(!outboundText.trimmed().startsWith('['), "outbound text has no enclosing brackets");
    const QJsonObject outbound = QJsonDocument::fromJson(outboundText.toUtf8()).object();
    QCOMPARE(outbound.value("type").toString(), QStringLiteral("socks"));
    QCOMPARE(outbound.value("tag").toString(), QStringLiteral("out_proxy"));
    QCOMPARE(outbound.value("server").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(outbound.value("version").toString(), QStringLiteral("5"));
    const int socksPort = outbound.value("server_port").toInt();
    // The port in the config is the one the catalogue lists for the same node.
    QCOMPARE(socksPort, nodePort(101));

    // The rule set the engine downloads, from the prefix the answer names.
    const QString prefix = cfg.data().value("rule_set_url_prefix").toString();
    QCOMPARE(prefix, m_base + "/rules");
    const QByteArray rules = get(prefix + "/geoip-cn.srs");
    QVERIFY(rules.contains("198.51.100.0/26"));
    // Each rule line is empty, a comment, or an address range with a slash.
    for (const QByteArray &line : rules.split('\n'))
      QVERIFY(line.isEmpty() || line.startsWith('#') || line.contains('/'));

    // A local echo server reached through the node's SOCKS5 server.
    QTcpServer echo;
    QVERIFY(echo.listen(QHostAddress::LocalHost, 0));
    // Each accepted connection writes back whatever it reads.
    connect(&echo, &QTcpServer::newConnection, this, [&echo] {
      QTcpSocket *c = echo.nextPendingConnection();
      connect(c, &QTcpSocket::readyRead, c, [c] { c->write(c->readAll()); });
    });
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(socksPort));
    QVERIFY(s.waitForConnected(3000));
    QByteArray in;
    // readN collects into in until at least n bytes have come or 5 seconds pass; in is cleared
    // between steps so each check starts at the step's first byte.
    const auto readN = [&](int n) {
      return QTest::qWaitFor(
          [&] {
            in += s.readAll();
            return in.size() >= n;
          },
          5000);
    };
    // The SOCKS5 greeting; the two-byte reply must match the expected method choice.
    s.write(QByteArray::fromHex("050100"));
    QVERIFY(readN(2));
    QCOMPARE(in.left(2), QByteArray::fromHex("0500"));
    in.clear();
    QByteArray req = QByteArray::fromHex("050100017f000001");
    // The echo server's port follows the request bytes, high byte first: port 40000 goes out as
    // 0x9C then 0x40.
    req.append(char(echo.serverPort() >> 8)).append(char(echo.serverPort() & 0xff));
    s.write(req);
    // The connect reply is ten bytes; its second byte carries the result.
    QVERIFY(readN(10));
    QCOMPARE(in.at(1), '\0');  // succeeded
    in.clear();
    s.write("ping through the node");
    // 21 is the length of the message, echoed back through the node.
    QVERIFY(readN(21));
    QCOMPARE(in, QByteArray("ping through the node"));
  }

  void aNodeServerThatDiesComesBack() {
    const int port = nodePort(301);
    const QString pid = QString::number(m_service.processId());
    // The kernel lists the children of the service's main thread here; the node server is the
    // child whose command line holds the port as one whole argument.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly)) QSKIP("this kernel does not list child processes");
    qint64 victim = 0;
    for (const QByteArray &child : children.readAll().split(' ')) {
      QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child.trimmed())));
      if (cmd.open(QIODevice::ReadOnly) && cmd.readAll().split('\0').contains(QByteArray::number(port)))
        victim = child.trimmed().toLongLong();
    }
    QVERIFY(victim > 0);
    // SIGKILL gives the node server no chance to shut down, so only the service can bring it back.
    QVERIFY(::kill(pid_t(victim), SIGKILL) == 0);
    const auto accepts = [port] {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, quint16(port));
      return s.waitForConnected(200);
    };
    // The port must first refuse, up to 3 seconds, so the later success comes from a new server
    // and not the old one.
    QTRY_VERIFY_WITH_TIMEOUT(!accepts(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(accepts(), 8000);
  }

  void nodeAccessFollowsMembershipAndReachability() {
    const Account a = newAccount();
    const Reply vipNode = call("GET", "/api/server/node/config", {},
                               Options{.token = a.token, .query = {{"id", "102"}, {"region", "cn"}}});
    // A fresh account is not a member, so the members' node 102 is refused.
    QCOMPARE(vipNode.code(), 403);
    QVERIFY(vipNode.msg().contains("VIP"));
    // A node under maintenance is listed but nothing answers on its port, and nothing else can take the port
    // meanwhile (a program listening there, or a connection given it as its own end, would answer).
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(nodePort(202)));
    QVERIFY(!s.waitForConnected(1000));
    QTcpServer squatter;
    // Listening on the same port fails, so the port stays held while nothing answers on it.
    QVERIFY(!squatter.listen(QHostAddress::LocalHost, quint16(nodePort(202))));
    // The region's own country is left out of its catalogue.
    const Reply cn = call("GET", "/api/server/node/tree", {}, Options{.query = {{"region", "cn"}}});
    const Reply jp = call("GET", "/api/server/node/tree", {}, Options{.query = {{"region", "jp"}}});
    // Reads the country codes of the first group only.
    const auto codes = [](const Reply &r) {
      QStringList out;
      for (const auto &c : r.data().value("groups").toArray().first().toObject().value("countries").toArray())
        out << c.toObject().value("code").toString();
      return out;
    };
    QVERIFY(!codes(cn).contains("CN") && codes(cn).contains("JP"));
    QVERIFY(codes(jp).contains("CN") && !codes(jp).contains("JP"));
    const Reply groups =
        call("GET", "/api/server/node/group", {}, Options{.query = {{"page", "1"}, {"limit", "1000"}}});
    // The group list comes under the key "List", capital L.
    QCOMPARE(groups.data().value("List").toArray().size(), 3);
  }

  void usageEventsAndHistory() {
    const Account a = newAccount();
    const Options signedIn{.token = a.token, .deviceId = "device-events"};
    // Seeded history already exists, so the count after disconnecting is compared with this one.
    const int before = call("GET", "/api/traffic/stat", {}, signedIn).data().value("list").toArray().size();
    QVERIFY(before > 0);  // seeded history
    QCOMPARE(call("POST", "/api/user/device/connect", {{"node_id", 101}}, signedIn).code(), 200);
    bool online = false;
    for (const auto &d : call("GET", "/api/user/device", {}, signedIn).data().value("list").toArray())
      if (d.toObject().value("device_id").toString() == "device-events")
        online = d.toObject().value("online").toInt() == 1;
    QVERIFY(online);
    // An empty type means no event is waiting.
    QCOMPARE(call("GET", "/api/poll/event", {}, signedIn).data().value("type").toString(), QString());

    QCOMPARE(admin({"queue-event", "user", a.digitalId, "connectForceOffline"}).isEmpty(), false);
    QCOMPARE(call("GET", "/api/poll/event", {}, signedIn).data().value("type").toString(),
             QStringLiteral("connectForceOffline"));
    // The queued event is handed out once; the next poll is empty again.
    QCOMPARE(call("GET", "/api/poll/event", {}, signedIn).data().value("type").toString(), QString());

    QCOMPARE(call("POST", "/api/user/device/disconnect", {{"node_id", 101}}, signedIn).code(), 200);
    const QJsonArray history = call("GET", "/api/traffic/stat", {}, signedIn).data().value("list").toArray();
    // Disconnecting adds exactly one history entry, named after node 101.
    QCOMPARE(history.size(), before + 1);
    const QJsonObject last = history.last().toObject();
    QCOMPARE(last.value("name").toString(), QStringLiteral("Tokyo 01"));
    QVERIFY(QDate::fromString(last.value("report_date").toString(), Qt::ISODate).isValid());

    int rc = -1;
    // 20 * 1024^3 = 21474836480 bytes; 20LL keeps the product in 64 bits, where int arithmetic
    // would overflow.
    admin({"set-used-traffic", a.digitalId, QString::number(20LL * 1024 * 1024 * 1024)}, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(call("GET", "/api/poll/event", {}, signedIn).data().value("type").toString(),
             QStringLiteral("outOfTrafficDisconnect"));
    // With the traffic used up, the node that worked before is refused.
    QCOMPARE(call("GET", "/api/server/node/config", {}, Options{.token = a.token, .query = {{"id", "101"}}})
                 .code(),
             403);
  }

  void unbindingADeviceSignsItOut() {
    const Account a = newAccount();
    // A second login from another device gives that device its own token.
    const Options other{.token = call("POST", "/api/login", {{"account", a.email}, {"password", a.password}},
                                      Options{.deviceId = "second-device"})
                                     .data()
                                     .value("token")
                                     .toString(),
                        .deviceId = "second-device"};
    QCOMPARE(call("POST", "/api/user/device/connect", {{"node_id", 301}}, other).code(), 200);
    const QJsonArray list =
        call("GET", "/api/user/device", {}, Options{.token = a.token}).data().value("list").toArray();
    // Both signed-in devices are listed, though only the second one connected.
    QCOMPARE(list.size(), 2);
    qint64 id = 0;
    for (const auto &d : list)
      if (d.toObject().value("device_id").toString() == "second-device")
        id = d.toObject().value("id").toInteger();
    QCOMPARE(call("DELETE", "/api/user/device", {{"ids", QJsonArray{id}}}, Options{.token = a.token}).code(),
             200);
    // The removed device first gets the forced-offline event, then its token no longer works,
    // while the other session stays signed in.
    QCOMPARE(call("GET", "/api/poll/event", {}, other).data().value("type").toString(),
             QStringLiteral("connectForceOffline"));
    QCOMPARE(call("GET", "/api/user", {}, other).status, 401);
    QCOMPARE(call("GET", "/api/user", {}, Options{.token = a.token}).status, 200);
  }

  void checkoutPagePaysTheOrder() {
    const Account a = newAccount();
    const Options signedIn{.token = a.token};
    QCOMPARE(call("GET", "/api/payment/vip_config").data().value("vip_configs").toArray().size(), 8);
    const QJsonArray channels = call("GET", "/api/payment/channel").data().value("list").toArray();
    QCOMPARE(channels.size(), 2);
    QVERIFY(channels[0].toObject().value("logo").toString().endsWith(".svg"));
    int status = 0;
    QVERIFY(get(channels[1].toObject().value("logo").toString(), &status).startsWith("\x89PNG"));

    // Plan 6 is the one the seeded plans price at 15, which the checkout page shows.
    const Reply order =
        call("POST", "/api/payment/pay/vipCard", {{"channel_id", 1}, {"vip_config_id", 6}}, signedIn);
    QCOMPARE(order.code(), 200);
    const QString orderId = order.data().value("order_id").toString();
    // State 1 before the page is paid, 2 after.
    QCOMPARE(
        call("GET", "/api/payment/order/state", {}, Options{.token = a.token, .query = {{"id", orderId}}})
            .data()
            .value("state")
            .toInt(),
        1);
    const QByteArray page = get(order.data().value("pay_page_url").toString(), &status);
    QCOMPARE(status, 200);
    QVERIFY(page.contains("$15"));
    QVERIFY(page.contains("<form method=\"post\""));

    // Posting an empty form to the page is what pays the order.
    QNetworkReply *pay =
        m_nam.post(QNetworkRequest(QUrl(order.data().value("pay_page_url").toString())), QByteArray());
    QVERIFY(QTest::qWaitFor([pay] { return pay->isFinished(); }, 5000));
    pay->deleteLater();
    QCOMPARE(
        call("GET", "/api/payment/order/state", {}, Options{.token = a.token, .query = {{"id", orderId}}})
            .data()
            .value("state")
            .toInt(),
        2);
    const QJsonObject user = call("GET", "/api/user", {}, signedIn).data();
    QCOMPARE(user.value("vip_type").toInt(), 3);
    QVERIFY(!user.value("expire_date").toString().isEmpty());
    const QJsonObject list = call("GET", "/api/payment/order/list", {},
                                  Options{.token = a.token, .query = {{"page", "1"}, {"limit", "12"}}})
                                 .data();
    QCOMPARE(list.value("total").toInt(), 1);
    QCOMPARE(list.value("list").toArray().first().toObject().value("type").toString(), QStringLiteral("2"));
    // Support can mark an order paid from the command line as well.
    const QString second =
        call("POST", "/api/payment/pay/vipCard", {{"channel_id", 2}, {"vip_config_id", 1}}, signedIn)
            .data()
            .value("order_id")
            .toString();
    int rc = -1;
    // mark-paid exits 0 the first time and 1 for an order already paid.
    admin({"mark-paid", second}, &rc);
    QCOMPARE(rc, 0);
    admin({"mark-paid", second}, &rc);
    QCOMPARE(rc, 1);  // already paid
    QCOMPARE(call("GET", "/api/payment/order/state", {}, Options{.token = a.token, .query = {{"id", second}}})
                 .data()
                 .value("state")
                 .toInt(),
             2);
    // Another account cannot read the order.
    QCOMPARE(call("GET", "/api/payment/order/state", {},
                  Options{.token = newAccount().token, .query = {{"id", orderId}}})
                 .code(),
             404);
  }

  // The plans on sale can be replaced from the command line (a tier without plans, a refused price).
  void setPlansReplacesThePlansOnSale() {
    int rc = -1;
    // One plan replaces all eight; the list answers only it afterwards.
    admin({"set-plans",
           R"([{"id": 31, "type": 2, "cycle": "month", "original_price": 10, "discount_price": 15}])"},
          &rc);
    QCOMPARE(rc, 0);
    const QJsonArray plans =
        call("GET", "/api/payment/vip_config", {}, {}).data().value("vip_configs").toArray();
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.first().toObject().value("id").toInt(), 31);
    QCOMPARE(plans.first().toObject().value("discount_price").toInt(), 15);
    admin({"set-plans", "not json"}, &rc);
    // Text that is not JSON exits 2 and leaves the plans as they were.
    QCOMPARE(rc, 2);
    QCOMPARE(call("GET", "/api/payment/vip_config", {}, {}).data().value("vip_configs").toArray().size(), 1);
    // Back to the seeded plans for the tests that follow.
    const QString seeded = R"([{"id":1,"type":1,"cycle":"week","original_price":5,"discount_price":3},)"
                           R"({"id":2,"type":1,"cycle":"month","original_price":12,"discount_price":9},)"
                           R"({"id":3,"type":1,"cycle":"quarter","original_price":33,"discount_price":24},)"
                           R"({"id":4,"type":1,"cycle":"year","original_price":120,"discount_price":79},)"
                           R"({"id":5,"type":2,"cycle":"week","original_price":8,"discount_price":5},)"
                           R"({"id":6,"type":2,"cycle":"month","original_price":20,"discount_price":15},)"
                           R"({"id":7,"type":2,"cycle":"quarter","original_price":55,"discount_price":40},)"
                           R"({"id":8,"type":2,"cycle":"year","original_price":200,"discount_price":129}])";
    admin({"set-plans", seeded}, &rc);
    QCOMPARE(rc, 0);
  }

  void ticketsWithSupportAnswers() {
    const Account a = newAccount();
    const Options signedIn{.token = a.token};
    const QString picture =
        upload("/api/upload", fileWith(QByteArray::fromHex("89504e470d0a1a0a"), 64), a.token)
            .data()
            .value("urls")
            .toArray()
            .first()
            .toString();
    // The content carries spaces at both ends; history shows it trimmed.
    const Reply created =
        call("POST", "/api/ticket",
             {{"theme_id", 1},
              {"email", a.email},
              {"content", "  cannot connect  "},
              {"attachment", QJsonArray{QJsonObject{{"file_name", "shot.png"}, {"url", picture}}}}},
             signedIn);
    QCOMPARE(created.code(), 200);
    // The e-mail is optional: a ticket without one is accepted, not a server error.
    const Account other = newAccount();
    // No e-mail field at all is still a valid ticket.
    QCOMPARE(call("POST", "/api/ticket", {{"theme_id", 1}, {"content", "no address"}},
                  Options{.token = other.token})
                 .code(),
             200);
    const qint64 id = created.data().value("id").toInteger();
    QCOMPARE(call("GET", "/api/ticket/unread", {}, signedIn).data().value("num").toInt(), 0);
    int rc = -1;
    // A support answer through the admin command makes the ticket unread for its owner.
    admin({"answer-ticket", QString::number(id), "Please try Tokyo 01."}, &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(call("GET", "/api/ticket/unread", {}, signedIn).data().value("num").toInt(), 1);
    QCOMPARE(
        call("GET", "/api/ticket", {}, Options{.token = a.token, .query = {{"page", "1"}, {"limit", "100"}}})
            .data()
            .value("list")
            .toArray()
            .first()
            .toObject()
            .value("is_read")
            .toInt(),
        1);
    const QJsonArray history =
        call("GET", "/api/ticket/" + QString::number(id), {}, signedIn).data().value("history").toArray();
    // Two entries: the user's message with its attachment, then the answer marked from 2.
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0].toObject().value("content").toString(), QStringLiteral("cannot connect"));
    QCOMPARE(history[0].toObject().value("attachment").toArray().first().toObject().value("url").toString(),
             picture);
    QCOMPARE(history[1].toObject().value("from").toInt(), 2);
    // Opening the ticket brings the unread count back to 0.
    QCOMPARE(call("GET", "/api/ticket/unread", {}, signedIn).data().value("num").toInt(), 0);
    QCOMPARE(call("POST", "/api/ticket/reply",
                  {{"tid", id}, {"content", "thanks"}, {"attachment", QJsonArray()}}, signedIn)
                 .code(),
             200);
    // The log endpoint takes plain text with a .log name, which the picture upload would refuse.
    const Reply log =
        upload("/api/app_log/upload", "engine started\nconnected\n", a.token, "connect-log.log");
    QCOMPARE(log.code(), 200);
    // Someone else's ticket stays closed to them.
    QCOMPARE(
        call("GET", "/api/ticket/" + QString::number(id), {}, Options{.token = newAccount().token}).code(),
        404);
  }

  void invitationsEarnARewardOnce() {
    const Account inviter = newAccount();
    // Registering with the inviter's digital ID makes the new account count as invited.
    newAccount(inviter.digitalId);
    const Options signedIn{.token = inviter.token};
    QCOMPARE(call("GET", "/api/user_share/total", {}, signedIn).data().value("user_count").toInt(), 1);
    QCOMPARE(call("POST", "/api/user_share/receive", {}, signedIn).code(), 200);
    QCOMPARE(call("GET", "/api/user_share/total", {}, signedIn).data().value("reward_time").toInt(), 24);
    // The reward can be taken once; the second attempt is refused.
    QVERIFY(call("POST", "/api/user_share/receive", {}, signedIn).code() != 200);
    QCOMPARE(call("GET", "/api/user", {}, signedIn).data().value("vip_type").toInt(), 2);
  }

  void startUpEndpointsAndReleases() {
    QCOMPARE(call("GET", "/api/config").data().value("max_device_num").toInt(), 5);
    QCOMPARE(call("GET", "/api/config/api_list").data().value("list").toArray().first().toString(), m_base);
    const Reply ip = call("GET", "/api/ip_info");
    QCOMPARE(ip.data().value("ip").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(QString::fromUtf8(get(m_base + "/ip")), QStringLiteral("127.0.0.1"));
    QVERIFY(get(m_base + "/").contains("<html"));
    // api_log is refused with a wrong api_token and accepted with the deployment's token.
    QCOMPARE(
        call("POST", "/api/api_log",
             {{"apis", QJsonArray{"http://127.0.0.1:1"}}, {"user_ip", ""}, {"api_token", "wrong-token-0000"}})
            .code(),
        403);
    QCOMPARE(call("POST", "/api/api_log",
                  {{"apis", QJsonArray{"http://127.0.0.1:1"}},
                   {"user_ip", ""},
                   {"api_token", QString(deployment::kApiToken)}})
                 .code(),
             200);
    QCOMPARE(call("POST", "/api/app_report").code(), 200);
    // Each document the config names comes back with markup in its content.
    for (const char *doc : {"service_terms_content", "privacy_policy_content", "member_service_content"})
      QVERIFY(call("GET", "/api/config_content", {}, Options{.query = {{"name", doc}}})
                  .data()
                  .value("content")
                  .toString()
                  .contains("<"));

    // Publishing release 14 as forced replaces release 13 as the latest.
    QCOMPARE(call("GET", "/api/app_version/latest").data().value("version_id").toInt(), 13);
    int rc = -1;
    admin({"publish-release", "14", "v1.4.0", "forced"}, &rc);
    QCOMPARE(rc, 0);
    const QJsonObject release = call("GET", "/api/app_version/latest").data();
    QCOMPARE(release.value("version_id").toInt(), 14);
    QCOMPARE(release.value("force_update").toInt(), 1);
    QCOMPARE(release.value("version_no").toString(), QStringLiteral("v1.4.0"));
  }

  void requestsAreRecordedWithoutSecrets() {
    const Account a = newAccount();
    call("GET", "/api/user", {}, Options{.token = a.token});
    // The admin request log shows method, path and status separated by tabs.
    const QString requests = admin({"requests", "500"});
    QVERIFY(requests.contains("GET\t/api/user\t200"));
    QVERIFY(requests.contains("POST\t/api/register\t200"));
    QVERIFY(!requests.contains(a.token));
    // The console has one line per request and never the token or the password.
    QTest::qWait(200);
    m_output += m_service.readAllStandardOutput();
    QVERIFY(m_output.contains("GET /api/user 200"));
    QVERIFY(!m_output.contains(a.token.toUtf8()));
    QVERIFY(!m_output.contains(a.password.toUtf8()));
    QVERIFY(!m_service.readAllStandardError().contains(a.token.toUtf8()));
    // What the database holds of a session cannot be replayed as one.
    QByteArray bytes;
    // The SQLite write-ahead log is read too, since recent writes can sit there before they reach
    // the main file.
    for (const char *name : {"service.db", "service.db-wal"}) {
      QFile db(QDir(m_dir.path()).filePath(name));
      if (db.open(QIODevice::ReadOnly)) bytes += db.readAll();
    }
    QVERIFY(!bytes.isEmpty());
    // Neither the token nor the password appears as is in what the database holds.
    QVERIFY(!bytes.contains(a.token.toUtf8()));
    QVERIFY(!bytes.contains(a.password.toUtf8()));
  }

  void refusesNonLoopbackAddressesUnlessAllowed() {
    QProcess p;
    QTemporaryDir dir;
    p.start(qEnvironmentVariable("BREVANE_SERVICE"),
            {"--listen", "0.0.0.0:0", "--data", dir.path(), "--node-port-base", "0"});
    QVERIFY(p.waitForFinished(10000));
    // Exit code 2, and the message names the option that would allow it.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("--allow-remote"));
  }

  // Events of a device are handed out only to a session: the deviceId header alone cannot take (and so
  // swallow) another user's forced disconnect.
  void deviceEventsGoOnlyToASessionOfThatDevice() {
    const Account victim = newAccount();
    const Account other = newAccount();
    const QByteArray device = "test-device-1";  // the device newAccount signs in from
    // The event is queued for the device, not for a user.
    admin({"queue-event", "device", QString::fromLatin1(device), "connectForceOffline"});
    const Reply anonymous = call("GET", "/api/poll/event", {}, Options{.deviceId = device});
    QCOMPARE(anonymous.status, 401);
    QCOMPARE(anonymous.code(), 401);
    const Reply forged =
        call("GET", "/api/poll/event", {}, Options{.token = "not-a-token", .deviceId = device});
    QCOMPARE(forged.status, 401);
    // A valid session of another device names this device in its header.
    const QString elsewhere =
        call("POST", "/api/login", {{"account", other.email}, {"password", other.password}},
             Options{.deviceId = "elsewhere"})
            .data()
            .value("token")
            .toString();
    QVERIFY(!elsewhere.isEmpty());
    // A valid session of another account naming this device gets an empty answer instead of the
    // event.
    const Reply intruder =
        call("GET", "/api/poll/event", {}, Options{.token = elsewhere, .deviceId = device});
    QCOMPARE(intruder.code(), 200);
    QCOMPARE(intruder.data().value("type").toString(), QString());
    // The device's own session still gets it.
    const Reply own = call("GET", "/api/poll/event", {}, Options{.token = victim.token, .deviceId = device});
    QCOMPARE(own.data().value("type").toString(), QStringLiteral("connectForceOffline"));
  }

  // Wrong passwords wait per account and per caller, in the caller's language. No failure may leave the
  // window during the dozen requests, however slow the build (a sanitized one under load takes over 10 s):
  // the window is long here, and its end is checked apart (backOffEndsWithItsWindow).
  void wrongPasswordsBackOffPerAccountAndCaller() {
    // Limits of this service: three failures per account, five per caller, four code requests per
    // caller, in a 600-second window.
    OtherService svc(this, {"--account-failures", "3", "--caller-failures", "5", "--caller-codes", "4",
                            "--limit-window", "600"});
    QVERIFY(!m_base.isEmpty());
    const Account a = newAccount();
    const Account b = newAccount();
    const QJsonObject wrong{{"account", a.email}, {"password", "Wrong123pw"}};
    const QJsonObject right{{"account", a.email}, {"password", a.password}};
    // Three wrong passwords use up the account's three failures.
    for (int i = 0; i < 3; ++i) QCOMPARE(call("POST", "/api/login", wrong).code(), 403);
    // Even the right password waits now, named by e-mail or by digital id.
    const Reply en = call("POST", "/api/login", right);
    QCOMPARE(en.code(), 429);
    QVERIFY2(en.msg().contains("Too many wrong passwords"), qPrintable(en.msg()));
    const Reply zh = call("POST", "/api/login", {{"account", a.digitalId}, {"password", a.password}},
                          Options{.lang = "zh-CN"});
    QCOMPARE(zh.code(), 429);
    QVERIFY2(zh.msg().contains(QStringLiteral("密码错误次数过多")), qPrintable(zh.msg()));
    // Another account from the same caller is not locked by the first one's failures.
    QCOMPARE(call("POST", "/api/login", {{"account", b.email}, {"password", b.password}}).code(), 200);
    // Two more failures on other names use up the caller's five: now every account waits.
    QCOMPARE(call("POST", "/api/login", {{"account", b.email}, {"password", "Wrong123pw"}}).code(), 403);
    QCOMPARE(
        call("POST", "/api/login", {{"account", "nobody@example.com"}, {"password", "Wrong123pw"}}).code(),
        403);
    // With the caller's five failures used up, even b's right password waits.
    QCOMPARE(call("POST", "/api/login", {{"account", b.email}, {"password", b.password}}).code(), 429);
    // A wrong old password on a signed-in change counts too.
    QCOMPARE(call("PUT", "/api/user/password", {{"password", "Wrong123pw"}, {"new_password", "Other123pw"}},
                  Options{.token = a.token})
                 .code(),
             429);
    // Code requests per caller: newAccount used two; two more pass, the fifth waits.
    for (const char *email : {"c1@example.com", "c2@example.com"})
      QCOMPARE(call("GET", "/api/email/code", {},
                    Options{.query = {{"email", email}, {"is_retrieve_password", "false"}}})
                   .code(),
               200);
    const Reply codes =
        call("GET", "/api/email/code", {},
             Options{.query = {{"email", "c3@example.com"}, {"is_retrieve_password", "false"}}});
    QCOMPARE(codes.code(), 429);
    QVERIFY(codes.msg().contains("Too many"));
  }

  // The wait ends when the failure leaves the window, and the right password works again.
  void backOffEndsWithItsWindow() {
    // One failure locks the account, and the window is eight seconds.
    OtherService svc(this, {"--account-failures", "1", "--limit-window", "8"});
    QVERIFY(!m_base.isEmpty());
    const Account a = newAccount();
    const QJsonObject right{{"account", a.email}, {"password", a.password}};
    QCOMPARE(call("POST", "/api/login", {{"account", a.email}, {"password", "Wrong123pw"}}).code(), 403);
    QCOMPARE(call("POST", "/api/login", right).code(), 429);
    // 8.5 seconds takes the single failure past the window's end.
    QTest::qWait(8500);
    QCOMPARE(call("POST", "/api/login", right).code(), 200);
  }

  // Heads are checked before any body is read, and a request that never completes is closed.
  void requestsAreBoundedBeforeTheirBodyIsRead_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    // The head lacks its closing blank line, so each row adds its own ending.
    const QByteArray head = "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The body is never sent: only an early refusal answers before the time-out. An API caller gets the
    // envelope (HTTP 200, code 413, checked in badInputIsRefusedInTheCallersLanguage); a page the status.
    QTest::newRow("200 MB declared to the API") << head + "Content-Length: 209715200\r\n\r\n"
                                                << QByteArray("HTTP/1.1 200");
    // 11600000 bytes is over the 10 MB upload limit, so the declared length alone is refused.
    QTest::newRow("upload over 11 MB declared")
        << QByteArray("POST /api/upload HTTP/1.1\r\nHost: x\r\nContent-Length: 11600000\r\n\r\n")
        << QByteArray("HTTP/1.1 200");
    QTest::newRow("200 MB declared to a page")
        << QByteArray("POST /pay/1 HTTP/1.1\r\nHost: x\r\nContent-Length: 209715200\r\n\r\n")
        << QByteArray("HTTP/1.1 413");
    // 20000 bytes of one header take the head past 16 kB (16384 bytes).
    QTest::newRow("head over 16 kB") << head + "X-Pad: " + QByteArray(20000, 'a') + "\r\n\r\n"
                                     << QByteArray("HTTP/1.1 431");
    QByteArray many = head;
    for (int i = 0; i < 100; ++i) many += "X-H" + QByteArray::number(i) + ": 1\r\n";
    QTest::newRow("100 headers") << many + "\r\n" << QByteArray("HTTP/1.1 431");
    QTest::newRow("chunked body") << head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"
                                  << QByteArray("HTTP/1.1 411");
    // Two differing lengths are refused with 400 instead of one being picked.
    QTest::newRow("two lengths") << head + "Content-Length: 2\r\nContent-Length: 9\r\n\r\n{}"
                                 << QByteArray("HTTP/1.1 400");
    // The head never ends, so only the one-second time-out answers, with 408.
    QTest::newRow("half a head") << QByteArray("GET /api/ping HTTP/1.1\r\nHost: x\r\n")
                                 << QByteArray("HTTP/1.1 408");
    // 100 bytes are declared and only five sent, so the time-out answers.
    QTest::newRow("half a body") << head + "Content-Length: 100\r\n\r\n{\"acc" << QByteArray("HTTP/1.1 408");
    QTest::newRow("complete") << QByteArray("GET /api/ping HTTP/1.1\r\nHost: x\r\n\r\n")
                              << QByteArray("HTTP/1.1 200");
  }
  void requestsAreBoundedBeforeTheirBodyIsRead() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    const quint16 port = gatedPort();
    QVERIFY(port != 0);
    // Each row goes through the gated service, whose one-second time-out decides the 408 rows.
    QCOMPARE(rawStatus(port, request), status);
  }

  // A flood of half-requests is closed by the time-out, and the service answers through it.
  void slowHalfRequestsAreClosed() {
    const quint16 port = gatedPort();
    QVERIFY(port != 0);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    // 200 connections, each left with a head that never ends.
    for (int i = 0; i < 200; ++i) {
      auto s = std::make_unique<QTcpSocket>();
      s->connectToHost(QHostAddress::LocalHost, port);
      held.push_back(std::move(s));
    }
    for (auto &s : held) {
      QVERIFY(s->waitForConnected(3000));
      s->write("POST /api/login HTTP/1.1\r\nContent-Length: 50\r\n");
      s->flush();
    }
    // The service still answers a complete request while all 200 are held open.
    QCOMPARE(rawStatus(port, "GET /api/ping HTTP/1.1\r\nHost: x\r\n\r\n"), QByteArray("HTTP/1.1 200"));
    // Within 8 seconds the service has closed every one of them.
    QVERIFY(QTest::qWaitFor(
        [&] {
          for (auto &s : held)
            if (s->state() != QAbstractSocket::UnconnectedState) return false;
          return true;
        },
        8000));
  }

  // The data folder is the service's alone, also when an earlier version left it open.
  void dataFolderIsPrivate() {
    OtherService svc(this, {}, [](const QString &dir) {
      // The folder is left as 0755 before the service starts on it.
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    });
    QVERIFY(!m_base.isEmpty());
    // An account makes the service write its database and outbox, so the files exist to be
    // checked.
    newAccount();
    const auto mode = [](const QString &path) {
      struct stat st {};
      // Keeps only the permission bits; -1 means the path could not be read.
      return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // The folder ends up 0700 and each data file 0600, the database's side files included.
    QCOMPARE(mode(m_dataDir), 0700);
    for (const char *name : {"service.db", "service.db-wal", "service.db-shm", "outbox.txt"})
      QCOMPARE(mode(QDir(m_dataDir).filePath(name)), 0600);
  }

  void storedPicturesAreNotSniffed() {
    const Account a = newAccount();
    const Reply r = upload("/api/upload", fileWith(QByteArray::fromHex("89504e470d0a1a0a"), 256), a.token);
    QCOMPARE(r.code(), 200);
    QNetworkReply *reply =
        m_nam.get(QNetworkRequest(QUrl(r.data().value("urls").toArray().first().toString())));
    QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    // Stored pictures carry nosniff and the picture type, so a client takes them only as images.
    QCOMPARE(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("image/png"));
    reply->deleteLater();
  }

  // One user keeps a bounded number of logs on disk and cannot upload them without end.
  void logUploadsAreBoundedPerUser() {
    const Account a = newAccount();
    const Account b = newAccount();
    const QDir logs(QDir(m_dataDir).filePath("app_logs"));
    const qsizetype before = logs.entryList(QDir::Files).size();
    int accepted = 0;
    Reply last;
    // Up to 22 tries, stopping at the first refusal, so accepted counts the leading successes.
    for (int i = 0; i < 22; ++i) {
      last = upload("/api/app_log/upload", "log " + QByteArray::number(i) + "\n", a.token, "x.log");
      if (last.code() != 200) break;
      ++accepted;
    }
    // Twenty uploads pass and the next gets 429.
    QCOMPARE(accepted, 20);
    QCOMPARE(last.code(), 429);
    // Twenty were accepted, but the folder gained only five files.
    QCOMPARE(logs.entryList(QDir::Files).size(), before + 5);
    // Someone else is not held back by it.
    QCOMPARE(upload("/api/app_log/upload", "mine\n", b.token, "y.log").code(), 200);
  }
};

QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"
