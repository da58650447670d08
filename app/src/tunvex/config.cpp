/*
 * Builds the engine's configuration as named JSON texts and writes them into a new temporary
 * directory. files fills placeholders in fixed templates. Each string value goes through
 * jsonString, but the service's outbound text is inserted unchanged. The control address and
 * secret in experimental.json come from controlAddress and secret, the same values that
 * clashApiTrafficUrl, clashApiStartedUrl and clashApiTrafficReqHeader use. As a result, the
 * client's control requests match the engine it launched. createAndWrite writes every text to disk
 * and returns the directory path, throwing EngineError when the directory or any file cannot be
 * written.
 */
#include "tunvex/config.h"

#include <deployment.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/log.h"
#include "tunvex/engine_error.h"

namespace {
// Serializes a one-element array and cuts off the brackets, leaving a quoted and escaped JSON
// string. Example: a"b becomes ["a\"b"], then "a\"b" with its quotes.
QString jsonString(const QString &text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}
}  // namespace

namespace {
// 0 means unset, and the deployment's default control port is used.
quint16 g_controlPort = 0;
}  // namespace

QString Config::controlAddress() {
  return QStringLiteral("127.0.0.1:%1").arg(g_controlPort != 0 ? int(g_controlPort) : deployment::kEngineControlPort);
}

void Config::setControlPort(quint16 port) { g_controlPort = port; }

QString Config::secret() {
  // Generated once per process on first call; every later call returns the same 30 characters.
  static const QString value = [] {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    // bounded(62) picks among the 62 letters and digits, leaving out the array's terminating null.
    for (int i = 0; i < 30; ++i) s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
    return s;
  }();
  return value;
}

QString Config::clashApiTrafficUrl() {
  return QStringLiteral("http://") + controlAddress() + QStringLiteral("/traffic");
}

QString Config::clashApiStartedUrl() {
  return QStringLiteral("http://") + controlAddress() + QStringLiteral("/started");
}

QPair<QByteArray, QByteArray> Config::clashApiTrafficReqHeader() {
  return {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + secret().toLatin1()};
}

QList<ApiDesc> Config::parseApiDesc(const QStringList &endpoints) {
  QList<ApiDesc> out;
  for (QString entry : endpoints) {
    if (!entry.startsWith(QLatin1String("http://")) && !entry.startsWith(QLatin1String("https://")))
      entry.prepend(QStringLiteral("http://"));
    const QUrl url(entry, QUrl::StrictMode);
    // Unparsable or hostless entries are skipped without error.
    if (!url.isValid() || url.host().isEmpty()) continue;
    ApiDesc desc;
    desc.host = url.host();
    // With no explicit port, https gives 443 and anything else gives 80.
    desc.port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    QHostAddress address;
    // setAddress succeeds only for a literal IPv4 or IPv6 address, so only names count as domains.
    desc.isDomain = !address.setAddress(desc.host);
    out << desc;
  }
  return out;
}

QList<QPair<QString, QString>> Config::files(const QString &logPath, const QString &outbound,
                                             const QString &country, const QString &rulesetUrlPrefix,
                                             const QStringList &endpoints, bool systemWide) {
  const QString remote = QString::fromLatin1(deployment::kDnsRemote);
  const QString local = QString::fromLatin1(deployment::kDnsLocal);
  QList<QPair<QString, QString>> files;

  files << qMakePair(QStringLiteral("log.json"), QStringLiteral(R"({
  "log": {
    "level": "info",
    "output": %1,
    "timestamp": true
  }
}
)")
                                                     .arg(jsonString(logPath)));

  // Loopback only: on every interface the inbound would be an open proxy for the whole local network. The
  // system-wide mode adds the capture: the machine's TCP and DNS through the same rules; the local network
  // stays local, and DNS goes to the remote resolver through the node.
  const QString capture = QStringLiteral(R"(,
    {
      "type": "capture",
      "tag": "in_capture",
      "exclude": ["10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16", "100.64.0.0/10"],
      "dns_server": "dns_resovler_remote"
    })");
  // %1 is either empty or the capture block, whose leading comma joins it to the always-present
  // mixed inbound.
  files << qMakePair(QStringLiteral("inbounds.json"), QStringLiteral(R"({
  "inbounds": [
    {
      "type": "mixed",
      "tag": "in_mixed",
      "listen": "127.0.0.1",
      "set_system_proxy": true
    }%1
  ]
}
)")
                                                          .arg(systemWide ? capture : QString()));

  // The DoH servers resolve their own host names through the UDP resolvers on the same side, and
  // the remote ones go through out_proxy. The tag "dns_resovler_remote" must stay spelled exactly
  // as the capture block refers to it.
  files << qMakePair(QStringLiteral("dns.json"), QStringLiteral(R"({
  "dns": {
    "strategy": "prefer_ipv4",
    "independent_cache": false,
    "final": "dns_proxy",
    "servers": [
      {
        "tag": "dns_proxy",
        "domain_resolver": "dns_resovler_remote",
        "detour": "out_proxy",
        "type": "https",
        "server": %1,
        "server_port": 443,
        "tls": {
          "enabled": true
        }
      },
      {
        "tag": "dns_local",
        "domain_resolver": "dns_resovler_local",
        "type": "https",
        "server": %2,
        "server_port": 443,
        "tls": {
          "enabled": true
        }
      },
      {
        "tag": "dns_resovler_local",
        "type": "udp",
        "server": %2,
        "server_port": 53
      },
      {
        "tag": "dns_resovler_remote",
        "detour": "out_proxy",
        "type": "udp",
        "server": %1,
        "server_port": 53
      }
    ]
  }
}
)")
                                                     .arg(jsonString(remote), jsonString(local)));

  // The service's outbound text goes in as received: its objects come first, so its proxy takes what no
  // rule sends direct.
  files << qMakePair(QStringLiteral("outbounds.json"),
                     QStringLiteral("{\n  \"outbounds\": [\n    ") + outbound + QStringLiteral(R"(,
    {
      "type": "direct",
      "tag": "out_direct"
    }
  ]
}
)"));

  // Uses the same address and secret as the control URLs and the Authorization header.
  files << qMakePair(QStringLiteral("experimental.json"),
                     QStringLiteral(R"({
  "experimental": {
    "clash_api": {
      "external_controller": %1,
      "secret": %2
    },
    "cache_file": {
      "enabled": false
    }
  }
}
)")
                         .arg(jsonString(controlAddress()), jsonString(secret())));

  // Endpoint direct rules are added to the list before the country rules.
  QStringList rules;
  for (const ApiDesc &desc : parseApiDesc(endpoints)) rules << desc.routeString();
  QString route = QStringLiteral(
      "{\n  \"route\": {\n    \"auto_detect_interface\": true,\n    \"default_domain_resolver\": "
      "\"dns_local\",\n");
  if (!country.isEmpty()) {
    rules << QStringLiteral(R"({"strategy": "prefer_ipv4", "action": "resolve"})")
          << QStringLiteral(R"({"rule_set": ["geoip-ruleset"], "outbound": "out_direct"})");
    route +=
        QStringLiteral(R"(    "rule_set": [
      {
        "type": "remote",
        "tag": "geoip-ruleset",
        "format": "binary",
        "url": %1,
        "download_detour": "out_direct"
      }
    ],
)")
            .arg(jsonString(rulesetUrlPrefix + QStringLiteral("/geoip-") + country + QStringLiteral(".srs")));
  }
  // No endpoints and no country give an empty rules array.
  if (rules.isEmpty()) {
    route += QStringLiteral("    \"rules\": []\n");
  } else {
    route += QStringLiteral("    \"rules\": [\n      ") + rules.join(QStringLiteral(",\n      ")) +
             QStringLiteral("\n    ]\n");
  }
  route += QStringLiteral("  }\n}\n");
  files << qMakePair(QStringLiteral("route.json"), route);
  return files;
}

QString Config::createAndWrite(const QString &logPath, const QString &outbound, const QString &country,
                               const QString &rulesetUrlPrefix, const QStringList &endpoints, bool systemWide) {
  // Private to the user (the control secret is inside); removed by the process control 10 s after launch.
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/XXXXXX"));
  if (!dir.isValid())
    throw EngineError(
        QCoreApplication::translate("Tunvex", "无法创建引擎配置目录：%1").arg(dir.errorString()));
  // Kept on disk after return so the engine can read the files.
  dir.setAutoRemove(false);
  for (const auto &[name, text] : files(logPath, outbound, country, rulesetUrlPrefix, endpoints, systemWide)) {
    QFile file(dir.filePath(name));
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed flush counts the same as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
      const QString error =
          QCoreApplication::translate("Tunvex", "无法写入 %1：%2").arg(file.fileName(), file.errorString());
      file.close();
      // Set before throwing so that the directory's destructor, run during unwinding, deletes
      // everything written so far.
      dir.setAutoRemove(true);  // no half-written configuration (with its secret) stays behind
      throw EngineError(error);
    }
  }
  // Logs only the path, never the file contents.
  Log::console(QStringLiteral("Config Dir: ") + dir.path());
  return dir.path();
}
