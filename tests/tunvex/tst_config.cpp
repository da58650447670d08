/*
 * Tests the engine configuration writer: `Config` builds six named JSON sections from a log path,
 * an outbound, an optional country, a rule-set URL and API endpoints. It either returns them in
 * order (`files`) or writes them into a new directory in the temporary folder (`createAndWrite`).
 * The tests compare written files with golden files whose per-run values are filled in on reading,
 * and parse the sections back through `EngineConfig` to check what the engine would accept. They
 * also check the route rule each endpoint string yields through `parseApiDesc`. The control port
 * is process-wide state, so `chosenControlPort` sets it and resets it with 0 before any later test
 * reads the control address.
 */
#include <deployment.h>

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "engine_config.h"
#include "tunvex/config.h"
#include "tunvex/engine_error.h"

namespace {
// The outbound is passed as raw JSON text: a SOCKS5 proxy on loopback port 1080 tagged out_proxy.
const QString kOutbound = QStringLiteral(
    R"({"type":"socks","tag":"out_proxy","server":"127.0.0.1","server_port":1080,"version":"5"})");
// One endpoint of each form the parser accepts: https name without port, http IP with port, name
// with port but no scheme, and a bare IPv4; `endpointRules` shows the rule each form becomes.
const QStringList kEndpoints{QStringLiteral("https://api.brevane.example"),
                             QStringLiteral("http://127.0.0.1:18080"),
                             QStringLiteral("api2.brevane.example:9091"), QStringLiteral("10.0.0.7")};
// A fixed log path replaces @LOG@ in golden files, so their text does not depend on the user's
// cache folder.
const QString kLogPath = QStringLiteral("/home/user/.cache/Brevane/brevaneVPN/app.log");

// Returns a marker naming the path instead of failing, so a missing file shows up as a readable
// `QCOMPARE` mismatch rather than an empty string.
QString readAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing %1>").arg(path);
  return QString::fromUtf8(f.readAll());
}

// Golden files hold the values that differ per build or per run as placeholders.
QString golden(const QString &mode, const QString &name) {
  // Golden files lie under BREVANE_GOLDEN_DIR/<mode>/<name>, for example rule/dns.json.
  QString text =
      readAll(qEnvironmentVariable("BREVANE_GOLDEN_DIR") + QLatin1Char('/') + mode + QLatin1Char('/') + name);
  text.replace(QStringLiteral("@LOG@"), kLogPath);
  // The address follows whatever control port is set and the secret is generated per process, so
  // both are filled in at read time rather than stored.
  text.replace(QStringLiteral("@CONTROL@"), Config::controlAddress());
  text.replace(QStringLiteral("@SECRET@"), Config::secret());
  text.replace(QStringLiteral("@DNS_REMOTE@"), QString::fromLatin1(deployment::kDnsRemote));
  text.replace(QStringLiteral("@DNS_LOCAL@"), QString::fromLatin1(deployment::kDnsLocal));
  return text;
}

// A missing file or key yields an empty array: the missing-file marker is not JSON, so every step
// down from the null document gives an empty value.
QJsonArray routeRules(const QString &directory) {
  return QJsonDocument::fromJson(readAll(directory + QStringLiteral("/route.json")).toUtf8())
      .object()
      .value(QStringLiteral("route"))
      .toObject()
      .value(QStringLiteral("rules"))
      .toArray();
}
}  // namespace

class TstConfig : public QObject {
  Q_OBJECT
 private slots:
  void controlValues() {
    // Holds only while no test port is set; `chosenControlPort` restores the deployment's port
    // before it returns.
    QCOMPARE(Config::controlAddress(), QStringLiteral("127.0.0.1:%1").arg(deployment::kEngineControlPort));
    QCOMPARE(Config::clashApiTrafficUrl(), QStringLiteral("http://%1/traffic").arg(Config::controlAddress()));
    QCOMPARE(Config::clashApiStartedUrl(), QStringLiteral("http://%1/started").arg(Config::controlAddress()));
    const QString secret = Config::secret();
    // The secret is 30 ASCII letters and digits, so its Latin-1 bytes are exactly what goes after
    // "Bearer " in the header.
    QCOMPARE(secret.size(), 30);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{30}$")).match(secret).hasMatch());
    QCOMPARE(Config::clashApiTrafficReqHeader().first, QByteArray("Authorization"));
    QCOMPARE(Config::clashApiTrafficReqHeader().second, "Bearer " + secret.toLatin1());
  }

  // The engine reads what the client writes: with the system-wide mode the capture inbound joins the proxy
  // one, its DNS goes to a resolver the engine can reach through the node, and the local network stays local.
  void systemWideConfigurationIsOneTheEngineAccepts_data() {
    QTest::addColumn<bool>("systemWide");
    QTest::addColumn<QString>("country");
    QTest::newRow("off, rule mode") << false << QStringLiteral("cn");
    QTest::newRow("on, rule mode") << true << QStringLiteral("cn");
    QTest::newRow("on, global mode") << true << QString();
  }
  // Sections come from `files()` without touching disk; a `ConfigError` is turned into `QFAIL`
  // with its message, so the row fails instead of the whole run aborting.
  void systemWideConfigurationIsOneTheEngineAccepts() {
    QFETCH(bool, systemWide);
    QFETCH(QString, country);
    QList<QByteArray> texts;
    for (const auto &file : Config::files(kLogPath, kOutbound, country, QStringLiteral("https://rules.example"),
                                          {QStringLiteral("api.example.com")}, systemWide))
      texts << file.second.toUtf8();
    EngineConfig config;
    try {
      config = EngineConfig::parse(texts);
    } catch (const ConfigError &e) {
      QFAIL(e.what());
    }
    // The mixed proxy inbound always comes first; the capture inbound is added only in system-wide
    // mode, so `last()` is the capture one.
    QCOMPARE(config.inbounds.size(), systemWide ? 2 : 1);
    QCOMPARE(config.inbounds.first().type, QStringLiteral("mixed"));
    QVERIFY(config.inbounds.first().setSystemProxy);  // programs that honour the proxy keep using it
    if (!systemWide) return;
    const InboundConfig &capture = config.inbounds.last();
    QCOMPARE(capture.type, QStringLiteral("capture"));
    // The capture inbound names its DNS server by tag; that server's detour must be a non-direct
    // outbound, so queries leave through the node.
    const DnsServerConfig *dns = config.dnsServer(capture.dnsServer);
    QVERIFY(dns);
    QCOMPARE(dns->type, QStringLiteral("udp"));
    QCOMPARE(dns->server, QString::fromLatin1(deployment::kDnsRemote));
    QVERIFY(config.outbound(dns->detour) && config.outbound(dns->detour)->type != QLatin1String("direct"));
    // One sample each from 192.168/16, 10/8, 172.16/12 and link-local 169.254/16; each must fall
    // inside some excluded CIDR.
    for (const char *lan : {"192.168.1.20", "10.1.2.3", "172.20.0.1", "169.254.3.4"}) {
      bool excluded = false;
      for (const Cidr &c : capture.exclude) excluded = excluded || c.contains(QHostAddress(QString::fromLatin1(lan)));
      QVERIFY2(excluded, lan);
    }
    // A public address must not be excluded, or the capture would let all traffic bypass the node.
    for (const Cidr &c : capture.exclude) QVERIFY(!c.contains(QHostAddress(QStringLiteral("8.8.8.8"))));
  }

  // A test program's own control port reaches the addresses and the written configuration; 0 restores
  // the deployment's port.
  void chosenControlPort() {
    // Sets the process-wide port, which every later address and written file uses until it is
    // reset with 0.
    Config::setControlPort(23456);
    QCOMPARE(Config::controlAddress(), QStringLiteral("127.0.0.1:23456"));
    QCOMPARE(Config::clashApiStartedUrl(), QStringLiteral("http://127.0.0.1:23456/started"));
    const QString dir = Config::createAndWrite(kLogPath, kOutbound, QString(),
                                               QStringLiteral("http://127.0.0.1:18080/ruleset"), kEndpoints);
    // Read before the directory is removed; the checks come after clean-up and the port reset, so
    // a failing check leaves neither behind for later tests.
    const QString experimental = readAll(dir + QStringLiteral("/experimental.json"));
    QVERIFY(QDir(dir).removeRecursively());
    Config::setControlPort(0);
    QVERIFY2(experimental.contains(QStringLiteral("\"127.0.0.1:23456\"")), qPrintable(experimental));
    QCOMPARE(Config::controlAddress(), QStringLiteral("127.0.0.1:%1").arg(deployment::kEngineControlPort));
  }

  void goldenFiles_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("country");
    QTest::newRow("global") << QStringLiteral("global") << QString();
    QTest::newRow("rule") << QStringLiteral("rule") << QStringLiteral("jp");
  }

  void goldenFiles() {
    QFETCH(QString, mode);
    QFETCH(QString, country);
    const QString dir = Config::createAndWrite(kLogPath, kOutbound, country,
                                               QStringLiteral("http://127.0.0.1:18080/ruleset"), kEndpoints);
    // The engine reads sections in this order, so `files()` must return them exactly so.
    const QStringList expectedOrder{QStringLiteral("log.json"),          QStringLiteral("inbounds.json"),
                                    QStringLiteral("dns.json"),          QStringLiteral("outbounds.json"),
                                    QStringLiteral("experimental.json"), QStringLiteral("route.json")};
    QStringList order;
    for (const auto &file : Config::files(kLogPath, kOutbound, country,
                                          QStringLiteral("http://127.0.0.1:18080/ruleset"), kEndpoints))
      order << file.first;
    QCOMPARE(order, expectedOrder);
    // The directory listing is sorted by name, so comparing it with the sorted names also shows
    // that no extra file was written.
    QStringList sorted = expectedOrder;
    sorted.sort();
    QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), sorted);
    for (const QString &name : expectedOrder) {
      const QString text = readAll(dir + QLatin1Char('/') + name);
      // Byte-exact comparison, whitespace included, after the placeholders are filled in.
      QCOMPARE(text, golden(mode, name));
      // Each file is one object with the section as its only key.
      QJsonParseError error;
      // Besides matching the golden text, each section must parse on its own as a single-key
      // object.
      const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
      QCOMPARE(error.error, QJsonParseError::NoError);
      QCOMPARE(doc.object().keys().size(), 1);
    }
    QVERIFY(QDir(dir).removeRecursively());
  }

  // Rows cover the defaults: a missing port becomes 443 for https and 80 otherwise, even with no
  // scheme. IP hosts become one-address ip_cidr entries (/32 or /128) and names become domain
  // entries.
  void endpointRules_data() {
    QTest::addColumn<QStringList>("endpoints");
    QTest::addColumn<QStringList>("rules");
    QTest::newRow("domain with port, no scheme")
        << QStringList{QStringLiteral("api.brevane.example:9091")}
        << QStringList{QStringLiteral(
               R"({"domain": ["api.brevane.example"], "port": [9091], "outbound": "out_direct"})")};
    QTest::newRow("IPv4 without scheme or port")
        << QStringList{QStringLiteral("10.0.0.7")}
        << QStringList{
               QStringLiteral(R"({"ip_cidr": ["10.0.0.7/32"], "port": [80], "outbound": "out_direct"})")};
    QTest::newRow("https without port")
        << QStringList{QStringLiteral("https://api.brevane.example")}
        << QStringList{QStringLiteral(
               R"({"domain": ["api.brevane.example"], "port": [443], "outbound": "out_direct"})")};
    QTest::newRow("http with IP and port")
        << QStringList{QStringLiteral("http://127.0.0.1:18080")}
        << QStringList{
               QStringLiteral(R"({"ip_cidr": ["127.0.0.1/32"], "port": [18080], "outbound": "out_direct"})")};
    QTest::newRow("IPv6 host is one address")
        << QStringList{QStringLiteral("https://[2001:db8::5]:8443")}
        << QStringList{QStringLiteral(
               R"({"ip_cidr": ["2001:db8::5/128"], "port": [8443], "outbound": "out_direct"})")};
    QTest::newRow("unparsable entries skipped, order and duplicates kept")
        << QStringList{QStringLiteral("http://a.example"), QStringLiteral("http://bad host"),
                       QStringLiteral("http://"), QStringLiteral("https://b.example:1"),
                       QStringLiteral("http://a.example")}
        << QStringList{
               QStringLiteral(R"({"domain": ["a.example"], "port": [80], "outbound": "out_direct"})"),
               QStringLiteral(R"({"domain": ["b.example"], "port": [1], "outbound": "out_direct"})"),
               QStringLiteral(R"({"domain": ["a.example"], "port": [80], "outbound": "out_direct"})")};
  }

  void endpointRules() {
    QFETCH(QStringList, endpoints);
    QFETCH(QStringList, rules);
    QStringList got;
    // `routeString` text is compared exactly, including spacing after colons and commas.
    for (const ApiDesc &d : Config::parseApiDesc(endpoints)) got << d.routeString();
    QCOMPARE(got, rules);
  }

  void unparsableEndpointsOnly_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("ruleCount");
    // With no parsable endpoint, global mode writes no route rule at all, while rule mode still
    // writes two, the first being the resolve action.
    QTest::newRow("global: no rules") << QString() << 0;
    QTest::newRow("rule: resolve rule first") << QStringLiteral("de") << 2;
  }

  void unparsableEndpointsOnly() {
    QFETCH(QString, country);
    QFETCH(int, ruleCount);
    const QString dir = Config::createAndWrite(kLogPath, kOutbound, country, QStringLiteral("http://p"),
                                               {QStringLiteral("http://bad host")});
    const QJsonArray rules = routeRules(dir);
    QCOMPARE(rules.size(), ruleCount);
    if (ruleCount > 0)
      QCOMPARE(rules.at(0).toObject().value(QStringLiteral("action")).toString(), QStringLiteral("resolve"));
    // The removal result is not checked here.
    QDir(dir).removeRecursively();
  }

  // Two writes get distinct directories directly in the temporary folder but identical
  // experimental.json, since the port and secret are shared per process.
  void twoStartsShareSecretNotDirectory() {
    const QString first = Config::createAndWrite(kLogPath, kOutbound, QString(), QString(), kEndpoints);
    const QString second = Config::createAndWrite(kLogPath, kOutbound, QString(), QString(), kEndpoints);
    QVERIFY(first != second);
    QVERIFY(QFileInfo(first).absolutePath() == QDir::tempPath());
    QCOMPARE(readAll(first + QStringLiteral("/experimental.json")),
             readAll(second + QStringLiteral("/experimental.json")));
    // Only the user may read the secret.
    QCOMPARE(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFileDevice::Permissions());
    QDir(first).removeRecursively();
    QDir(second).removeRecursively();
  }

  void unwritableTemporaryDirectoryRaises() {
    // A regular file used as TMPDIR makes the temporary path a non-directory, so creating the
    // config directory inside it fails.
    QTemporaryFile notADirectory;
    QVERIFY(notADirectory.open());
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", notADirectory.fileName().toLocal8Bit());
    bool raised = false;
    try {
      Config::createAndWrite(kLogPath, kOutbound, QString(), QString(), kEndpoints);
    } catch (const EngineError &e) {
      // Only counts as raised if the `EngineError` carries a message.
      raised = !e.message().isEmpty();
    }
    // Restored before the check, so a failure does not leave later tests with the broken TMPDIR.
    qputenv("TMPDIR", saved);
    QVERIFY(raised);
  }
};

// A `QCoreApplication`-based main: these tests need an event loop but no GUI.
QTEST_GUILESS_MAIN(TstConfig)
#include "tst_config.moc"
