/*
 * Reads the six JSON files of a configuration directory, merges their top-level sections into one
 * object and turns each section into the typed structures of EngineConfig. It stops at the first
 * problem by throwing a ConfigError that names the file, the key path and the cause. A Reader
 * wraps each JSON object, records which keys were asked for and, in finish(), adds a warning for
 * every key left unread. EngineConfig::parse runs the section loaders in a fixed order so that
 * each one can check the tags it names. Outbounds are read before everything that refers to them,
 * and DNS tags named by inbounds are held until the dns section has been read.
 */
#include "engine_config.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

bool Cidr::contains(const QHostAddress &address) const {
  QHostAddress a = address;
  bool ok = false;
  const quint32 v4 = a.toIPv4Address(&ok);
  if (ok) a = QHostAddress(v4);  // IPv4-mapped IPv6 matches IPv4 networks
  return a.isInSubnet(network, prefix);
}

// Returns false without touching *out on blank or unparsable text. On success *out holds the
// network and a prefix already folded for mapped IPv4.
bool Cidr::parse(const QString &text, Cidr *out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  Cidr cidr;
  if (t.contains(QLatin1Char('/'))) {
    const auto subnet = QHostAddress::parseSubnet(t);
    // parseSubnet signals failure with a null address or a negative prefix, for example for a
    // prefix too long for the protocol.
    if (subnet.first.isNull() || subnet.second < 0) return false;
    cidr.network = subnet.first;
    cidr.prefix = subnet.second;
  } else {
    if (!cidr.network.setAddress(t)) return false;
    // A bare address stands for one host: prefix 32 for IPv4, 128 for IPv6.
    cidr.prefix = cidr.network.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
  }
  // contains() compares an IPv4-mapped address as IPv4, so a network written in that form ("::ffff:a.b.c.d",
  // as the client writes an endpoint given so) is kept as the IPv4 network it maps.
  bool mapped = false;
  const quint32 v4 = cidr.network.toIPv4Address(&mapped);
  if (mapped && cidr.network.protocol() == QAbstractSocket::IPv6Protocol && cidr.prefix >= 96) {
    cidr.network = QHostAddress(v4);
    cidr.prefix -= 96;
  }
  *out = cidr;
  return true;
}

namespace {

// Where a value sits, for error messages: "route.json: route.rules[2].outbound".
struct Ctx {
  QString file;
  QString path;
  // key() joins with a dot, or starts the path when it is empty; index() appends "[i]". So
  // "rules", then index 2, then key "outbound" gives "rules[2].outbound".
  Ctx key(const QString &k) const { return {file, path.isEmpty() ? k : path + QLatin1Char('.') + k}; }
  Ctx index(qsizetype i) const { return {file, path + QStringLiteral("[%1]").arg(i)}; }
  // Builds the same text as fail() without throwing, for entries in the warnings list.
  QString describe(const QString &what) const { return QStringLiteral("%1: %2: %3").arg(file, path, what); }
  // Marked [[noreturn]], and callers rely on that: the code after a failed check only ever runs
  // with a valid value.
  [[noreturn]] void fail(const QString &what) const {
    throw ConfigError(QStringLiteral("%1: %2: %3").arg(file, path, what));
  }
};

// Names a JSON type for "expected X, found Y" messages; Undefined and any other type fall to the
// default branch.
QString typeName(const QJsonValue &v) {
  switch (v.type()) {
    case QJsonValue::Null:
      return QStringLiteral("null");
    case QJsonValue::Bool:
      return QStringLiteral("a boolean");
    case QJsonValue::Double:
      return QStringLiteral("a number");
    case QJsonValue::String:
      return QStringLiteral("a string");
    case QJsonValue::Array:
      return QStringLiteral("an array");
    case QJsonValue::Object:
      return QStringLiteral("an object");
    default:
      return QStringLiteral("undefined");
  }
}

// Typed access to one JSON object, with errors reported under its Ctx. Every getter adds its key
// to m_used whether or not the key is present, so finish() can warn about keys nobody asked for.
// The warnings list belongs to the caller and must outlive the Reader.
class Reader {
 public:
  Reader(const QJsonObject &o, Ctx ctx, QStringList *warnings)
      : m_o(o), m_ctx(std::move(ctx)), m_warnings(warnings) {}

  bool has(const QString &k) const { return m_o.contains(k); }
  Ctx ctx(const QString &k) const { return m_ctx.key(k); }

  // An absent optional key yields fallback. A present key must be a string; a required one must
  // also be non-empty, while an optional one may be "".
  QString string(const QString &k, bool required, const QString &fallback = {}) {
    m_used << k;
    if (!m_o.contains(k)) {
      if (required) m_ctx.key(k).fail(QStringLiteral("missing"));
      return fallback;
    }
    const QJsonValue v = m_o.value(k);
    if (!v.isString()) m_ctx.key(k).fail(QStringLiteral("expected a string, found %1").arg(typeName(v)));
    if (required && v.toString().isEmpty()) m_ctx.key(k).fail(QStringLiteral("must not be empty"));
    return v.toString();
  }

  bool boolean(const QString &k, bool fallback) {
    m_used << k;
    if (!m_o.contains(k)) return fallback;
    const QJsonValue v = m_o.value(k);
    if (!v.isBool()) m_ctx.key(k).fail(QStringLiteral("expected a boolean, found %1").arg(typeName(v)));
    return v.toBool();
  }

  // min and max bound the value inclusively. The fallback is returned unchecked when the key is
  // absent and not required.
  int integer(const QString &k, bool required, int min, int max, int fallback = 0) {
    m_used << k;
    if (!m_o.contains(k)) {
      if (required) m_ctx.key(k).fail(QStringLiteral("missing"));
      return fallback;
    }
    return checkInt(m_o.value(k), m_ctx.key(k), min, max);
  }

  // Rejects non-numbers, fractions such as 1.5 (the round trip through qint64 changes the value)
  // and values outside [min, max], such as 70000 for a port.
  static int checkInt(const QJsonValue &v, const Ctx &c, int min, int max) {
    if (!v.isDouble()) c.fail(QStringLiteral("expected an integer, found %1").arg(typeName(v)));
    const double d = v.toDouble();
    if (d != static_cast<double>(static_cast<qint64>(d))) c.fail(QStringLiteral("expected an integer"));
    if (d < min || d > max) c.fail(QStringLiteral("must be between %1 and %2").arg(min).arg(max));
    return static_cast<int>(d);
  }

  QJsonObject object(const QString &k, bool required) {
    m_used << k;
    if (!m_o.contains(k)) {
      if (required) m_ctx.key(k).fail(QStringLiteral("missing"));
      return {};
    }
    const QJsonValue v = m_o.value(k);
    if (!v.isObject()) m_ctx.key(k).fail(QStringLiteral("expected an object, found %1").arg(typeName(v)));
    return v.toObject();
  }

  QJsonArray array(const QString &k, bool required) {
    m_used << k;
    if (!m_o.contains(k)) {
      if (required) m_ctx.key(k).fail(QStringLiteral("missing"));
      return {};
    }
    const QJsonValue v = m_o.value(k);
    if (!v.isArray()) m_ctx.key(k).fail(QStringLiteral("expected an array, found %1").arg(typeName(v)));
    return v.toArray();
  }

  // A string or an array of strings.
  QStringList strings(const QString &k) {
    m_used << k;
    if (!m_o.contains(k)) return {};
    const QJsonValue v = m_o.value(k);
    // A lone string becomes a one-element list, so "domain": "a.com" and "domain": ["a.com"] read
    // alike.
    if (v.isString()) return {v.toString()};
    if (!v.isArray()) m_ctx.key(k).fail(QStringLiteral("expected a string or an array of strings"));
    QStringList out;
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (!a.at(i).isString())
        m_ctx.key(k).index(i).fail(QStringLiteral("expected a string, found %1").arg(typeName(a.at(i))));
      out << a.at(i).toString();
    }
    return out;
  }

  // An integer or an array of integers.
  QList<int> integers(const QString &k, int min, int max) {
    m_used << k;
    if (!m_o.contains(k)) return {};
    const QJsonValue v = m_o.value(k);
    // A lone number is checked like an array element and returned as a one-element list.
    if (v.isDouble()) return {checkInt(v, m_ctx.key(k), min, max)};
    if (!v.isArray()) m_ctx.key(k).fail(QStringLiteral("expected an integer or an array of integers"));
    QList<int> out;
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) out << checkInt(a.at(i), m_ctx.key(k).index(i), min, max);
    return out;
  }

  // Keys present but never read: the engine goes on, and says so in its log.
  void finish() {
    // Must be called after the last getter: a key read only after finish() would already have been
    // reported as unknown.
    for (const QString &k : m_o.keys()) {
      if (!m_used.contains(k)) *m_warnings << m_ctx.key(k).describe(QStringLiteral("unknown key ignored"));
    }
  }

 private:
  QJsonObject m_o;
  Ctx m_ctx;
  QStringList *m_warnings;
  QSet<QString> m_used;
};

// A missing file and an unreadable file both abort the load, and the message names the file.
QByteArray readFile(const QString &directory, const QString &name) {
  QFile f(QDir(directory).filePath(name));
  if (!f.exists()) throw ConfigError(QStringLiteral("%1: missing in %2").arg(name, directory));
  if (!f.open(QIODevice::ReadOnly))
    throw ConfigError(QStringLiteral("%1: cannot read: %2").arg(name, f.errorString()));
  return f.readAll();
}

QJsonObject parseFile(const QString &name, const QByteArray &data) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
  if (err.error != QJsonParseError::NoError) {
    const QByteArray head = data.left(err.offset);
    const int line = static_cast<int>(head.count('\n')) + 1;
    const int column = static_cast<int>(err.offset - (head.lastIndexOf('\n') + 1)) + 1;
    throw ConfigError(
        QStringLiteral("%1: line %2, column %3: %4").arg(name).arg(line).arg(column).arg(err.errorString()));
  }
  // The root of every file must be an object, because its keys become sections.
  if (!doc.isObject()) throw ConfigError(QStringLiteral("%1: expected one JSON object").arg(name));
  return doc.object();
}

// "localhost" maps to the IPv4 loopback and "::" to the any-address of both protocols. Anything
// else must be a literal IP address, since no name lookup is done here.
QHostAddress parseListen(const QString &text, const Ctx &c) {
  if (text == QLatin1String("localhost")) return QHostAddress(QHostAddress::LocalHost);
  if (text == QLatin1String("::")) return QHostAddress(QHostAddress::Any);
  QHostAddress a;
  if (!a.setAddress(text)) c.fail(QStringLiteral("not an IP address: %1").arg(text));
  return a;
}

// The six files as one object, and which file each section came from.
struct Sections {
  QJsonObject all;
  // Maps each section key to the file it was read from.
  QHash<QString, QString> fileOf;
  // A section's place for error messages; a section given nowhere is reported against "configuration".
  Ctx ctx(const QString &section) const {
    // The section name itself becomes the start of the path, so messages read like "route.json:
    // route.final: ...".
    return Ctx{fileOf.value(section, QStringLiteral("configuration")), section};
  }
};

// A section may appear in one file only, so no file silently overrides another.
Sections readSections(const QStringList &names, const QList<QByteArray> &texts) {
  // Files are merged in the order of names, so the duplicate message names the earlier file as the
  // one that gave the section first. A syntax error in any file stops the whole merge.
  Sections sections;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString &name = names.at(i);
    const QJsonObject o = parseFile(name, texts.at(i));
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (sections.all.contains(it.key()))
        throw ConfigError(QStringLiteral("%1: section \"%2\" already given in %3")
                              .arg(name, it.key(), sections.fileOf.value(it.key())));
      sections.all.insert(it.key(), it.value());
      sections.fileOf.insert(it.key(), name);
    }
  }
  return sections;
}

// Checks that element i is an object before it is wrapped in a Reader; i must be within the array.
QJsonObject objectAt(const QJsonArray &list, qsizetype i, const Ctx &c) {
  if (!list.at(i).isObject())
    c.fail(QStringLiteral("expected an object, found %1").arg(typeName(list.at(i))));
  return list.at(i).toObject();
}

// Needs cfg.outbounds to be filled already, which is why loadOutbounds runs before every caller.
void requireOutbound(const EngineConfig &cfg, const QString &tag, const Ctx &c) {
  if (!cfg.outbound(tag)) c.fail(QStringLiteral("no outbound with tag %1").arg(tag));
}

// An absent log section reads as an empty object, so every key takes its default: level "info",
// empty output, no timestamp, not disabled.
void loadLog(Reader &top, const Sections &sections, EngineConfig &cfg) {
  Reader r(top.object(QStringLiteral("log"), false), sections.ctx(QStringLiteral("log")), &cfg.warnings);
  const QString level = r.string(QStringLiteral("level"), false, QStringLiteral("info"));
  if (!EngineLog::parseLevel(level, &cfg.log.level))
    r.ctx(QStringLiteral("level")).fail(QStringLiteral("unknown level %1").arg(level));
  cfg.log.output = r.string(QStringLiteral("output"), false);
  cfg.log.timestamp = r.boolean(QStringLiteral("timestamp"), false);
  cfg.log.disabled = r.boolean(QStringLiteral("disabled"), false);
  r.finish();
}

// Read before every other section: they refer to outbounds by tag.
void loadOutbounds(Reader &top, const Sections &sections, EngineConfig &cfg) {
  // The section is required and must hold at least one outbound. Later code takes
  // outbounds.first() as the default for the route's final outbound and for rule-set download
  // detours.
  const Ctx c = sections.ctx(QStringLiteral("outbounds"));
  const QJsonArray list = top.array(QStringLiteral("outbounds"), true);
  if (list.isEmpty()) c.fail(QStringLiteral("at least one outbound is needed"));
  QSet<QString> tags;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Ctx ic = c.index(i);
    Reader r(objectAt(list, i, ic), ic, &cfg.warnings);
    OutboundConfig o;
    o.type = r.string(QStringLiteral("type"), true);
    o.tag = r.string(QStringLiteral("tag"), true);
    // Tags must be unique, because outbound() returns the first match.
    if (tags.contains(o.tag))
      r.ctx(QStringLiteral("tag")).fail(QStringLiteral("duplicate tag %1").arg(o.tag));
    tags << o.tag;
    // socks and http need a server and a port in 1..65535. Username and password are optional and
    // stay empty when absent.
    if (o.type == QLatin1String("socks") || o.type == QLatin1String("http")) {
      o.server = r.string(QStringLiteral("server"), true);
      o.serverPort = static_cast<quint16>(r.integer(QStringLiteral("server_port"), true, 1, 65535));
      o.username = r.string(QStringLiteral("username"), false);
      o.password = r.string(QStringLiteral("password"), false);
      if (o.type == QLatin1String("socks")) {
        const QString version = r.string(QStringLiteral("version"), false, QStringLiteral("5"));
        if (version != QLatin1String("5"))
          r.ctx(QStringLiteral("version")).fail(QStringLiteral("only SOCKS version \"5\" is supported"));
      } else if (r.has(QStringLiteral("tls"))) {
        r.ctx(QStringLiteral("tls")).fail(QStringLiteral("TLS to an HTTP proxy is not supported"));
      }
    } else if (o.type != QLatin1String("direct") && o.type != QLatin1String("block")) {
      r.ctx(QStringLiteral("type")).fail(QStringLiteral("unsupported outbound type %1").arg(o.type));
    }
    r.finish();
    cfg.outbounds << o;
  }
}

// pendingDns receives the dns_server tag of each capture inbound together with its Ctx, because
// the dns section is read later.
void loadInbounds(Reader &top, const Sections &sections, EngineConfig &cfg,
                  QList<QPair<QString, Ctx>> &pendingDns) {
  const Ctx c = sections.ctx(QStringLiteral("inbounds"));
  const QJsonArray list = top.array(QStringLiteral("inbounds"), true);
  if (list.isEmpty()) c.fail(QStringLiteral("at least one inbound is needed"));
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Ctx ic = c.index(i);
    Reader r(objectAt(list, i, ic), ic, &cfg.warnings);
    InboundConfig in;
    const QString type = r.string(QStringLiteral("type"), true);
    if (type != QLatin1String("mixed") && type != QLatin1String("capture"))
      r.ctx(QStringLiteral("type")).fail(QStringLiteral("unsupported inbound type %1").arg(type));
    in.type = type;
    // A capture inbound always listens on loopback and never reads listen or set_system_proxy; the
    // continue skips the mixed handling below.
    if (type == QLatin1String("capture")) {
      in.tag = r.string(QStringLiteral("tag"), false, QStringLiteral("capture-in"));
      const QStringList exclude = r.strings(QStringLiteral("exclude"));
      for (qsizetype k = 0; k < exclude.size(); ++k) {
        Cidr cidr;
        if (!Cidr::parse(exclude.at(k), &cidr))
          r.ctx(QStringLiteral("exclude")).index(k).fail(QStringLiteral("not a CIDR: %1").arg(exclude.at(k)));
        in.exclude << cidr;
      }
      in.dnsServer = r.string(QStringLiteral("dns_server"), false);
      // An empty or absent dns_server means none; only a non-empty tag is queued for checking.
      if (!in.dnsServer.isEmpty()) pendingDns << qMakePair(in.dnsServer, r.ctx(QStringLiteral("dns_server")));
      // Loopback only: the engine's own listeners for the redirected connections.
      in.listen = QHostAddress(QHostAddress::LocalHost);
      // Port 0 is accepted here, as it is for mixed inbounds.
      in.listenPort = static_cast<quint16>(r.integer(QStringLiteral("listen_port"), false, 0, 65535));
      r.finish();
      cfg.inbounds << in;
      continue;
    }
    in.tag = r.string(QStringLiteral("tag"), false, QStringLiteral("mixed-in"));
    // Taken before the read, so both the error and the warning below point at the listen key.
    const Ctx listenCtx = r.ctx(QStringLiteral("listen"));
    in.listen =
        parseListen(r.string(QStringLiteral("listen"), false, QStringLiteral("127.0.0.1")), listenCtx);
    // A non-loopback address, including "::", is only a warning, not an error.
    if (!in.listen.isLoopback())
      cfg.warnings << listenCtx.describe(
          QStringLiteral("%1 is not a loopback address: other machines can use the proxy")
              .arg(in.listen.toString()));
    in.listenPort = static_cast<quint16>(r.integer(QStringLiteral("listen_port"), false, 0, 65535));
    in.setSystemProxy = r.boolean(QStringLiteral("set_system_proxy"), false);
    r.finish();
    cfg.inbounds << in;
  }
}

// The engine resolves with the system for direct traffic and lets the proxy resolve proxied names, but the
// section must still hold together. Returns the DNS server tags, which the route section may name.
QSet<QString> loadDns(Reader &top, const Sections &sections, EngineConfig &cfg) {
  QSet<QString> dnsTags;
  // Without a dns section the set stays empty and dnsStrategy stays "". Any tag later named by a
  // capture inbound or by route.default_domain_resolver then fails.
  if (!top.has(QStringLiteral("dns"))) return dnsTags;
  Reader r(top.object(QStringLiteral("dns"), true), sections.ctx(QStringLiteral("dns")), &cfg.warnings);
  static const QStringList strategies{QStringLiteral("prefer_ipv4"), QStringLiteral("prefer_ipv6"),
                                      QStringLiteral("ipv4_only"), QStringLiteral("ipv6_only")};
  cfg.dnsStrategy = r.string(QStringLiteral("strategy"), false, QStringLiteral("prefer_ipv4"));
  if (!strategies.contains(cfg.dnsStrategy))
    r.ctx(QStringLiteral("strategy")).fail(QStringLiteral("unknown strategy %1").arg(cfg.dnsStrategy));
  // Read only so that the key counts as known; the value is discarded. The same holds for the
  // other getters whose result is dropped below.
  r.boolean(QStringLiteral("independent_cache"), false);
  const QJsonArray servers = r.array(QStringLiteral("servers"), true);
  // A resolver may name a server listed after it, so names are checked once all tags are known.
  struct Pending {
    QString resolver;
    Ctx ctx;
  };
  QList<Pending> resolvers;
  static const QStringList types{QStringLiteral("udp"), QStringLiteral("tcp"), QStringLiteral("tls"),
                                 QStringLiteral("https"), QStringLiteral("local")};
  for (qsizetype i = 0; i < servers.size(); ++i) {
    // Each server must carry a non-empty, unique tag and one of the five listed types.
    const Ctx sc = r.ctx(QStringLiteral("servers")).index(i);
    Reader s(objectAt(servers, i, sc), sc, &cfg.warnings);
    const QString tag = s.string(QStringLiteral("tag"), true);
    if (dnsTags.contains(tag)) s.ctx(QStringLiteral("tag")).fail(QStringLiteral("duplicate tag %1").arg(tag));
    dnsTags << tag;
    const QString type = s.string(QStringLiteral("type"), true);
    if (!types.contains(type))
      s.ctx(QStringLiteral("type")).fail(QStringLiteral("unsupported server type %1").arg(type));
    DnsServerConfig server;
    server.tag = tag;
    server.type = type;
    // local servers take no address. The others need a server, with the port defaulting to 443 for
    // https and 53 for the rest.
    if (type != QLatin1String("local")) {
      server.server = s.string(QStringLiteral("server"), true);
      server.serverPort = static_cast<quint16>(
          s.integer(QStringLiteral("server_port"), false, 1, 65535, type == QLatin1String("https") ? 443 : 53));
    }
    // A detour, when present, must be a non-empty tag of an existing outbound.
    if (s.has(QStringLiteral("detour"))) {
      server.detour = s.string(QStringLiteral("detour"), true);
      requireOutbound(cfg, server.detour, s.ctx(QStringLiteral("detour")));
    }
    cfg.dnsServers << server;
    if (s.has(QStringLiteral("domain_resolver")))
      resolvers << Pending{s.string(QStringLiteral("domain_resolver"), true),
                           s.ctx(QStringLiteral("domain_resolver"))};
    // A tls object is checked for shape only: enabled and server_name are read and dropped.
    if (s.has(QStringLiteral("tls"))) {
      Reader t(s.object(QStringLiteral("tls"), true), s.ctx(QStringLiteral("tls")), &cfg.warnings);
      t.boolean(QStringLiteral("enabled"), false);
      t.string(QStringLiteral("server_name"), false);
      t.finish();
    }
    s.finish();
  }
  // Checked after the loop, so a resolver may name a server listed after it, or itself.
  for (const Pending &p : resolvers) {
    if (!dnsTags.contains(p.resolver))
      p.ctx.fail(QStringLiteral("no DNS server with tag %1").arg(p.resolver));
  }
  // final must name a server of this section, but it is not stored.
  if (r.has(QStringLiteral("final"))) {
    const QString fin = r.string(QStringLiteral("final"), true);
    if (!dnsTags.contains(fin))
      r.ctx(QStringLiteral("final")).fail(QStringLiteral("no DNS server with tag %1").arg(fin));
  }
  r.finish();
  return dnsTags;
}

void loadControlApi(Reader &experimental, EngineConfig &cfg) {
  Reader a(experimental.object(QStringLiteral("clash_api"), true),
           experimental.ctx(QStringLiteral("clash_api")), &cfg.warnings);
  const QString address = a.string(QStringLiteral("external_controller"), true);
  const Ctx ac = a.ctx(QStringLiteral("external_controller"));
  const int colon = static_cast<int>(address.lastIndexOf(QLatin1Char(':')));
  // colon is -1 when there is no colon and 0 for text like ":9090", whose host is empty.
  if (colon <= 0) ac.fail(QStringLiteral("expected host:port"));
  QString host = address.left(colon);
  if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
    host = host.mid(1, host.size() - 2);
  bool ok = false;
  // toInt fails on empty or non-digit text, for example "host:" or "host:http".
  const int port = address.mid(colon + 1).toInt(&ok);
  if (!ok || port < 1 || port > 65535) ac.fail(QStringLiteral("bad port in %1").arg(address));
  // parseListen also accepts "localhost" and "::" here; any other host must be a literal IP
  // address.
  cfg.control.host = parseListen(host, ac);
  if (!cfg.control.host.isLoopback())
    cfg.warnings << ac.describe(
        QStringLiteral("%1 is not a loopback address: other machines can reach the control API")
            .arg(cfg.control.host.toString()));
  cfg.control.port = static_cast<quint16>(port);
  // Without a secret the control API would answer anyone on the machine.
  cfg.control.secret = a.string(QStringLiteral("secret"), false);
  if (cfg.control.secret.isEmpty())
    a.ctx(QStringLiteral("secret")).fail(QStringLiteral("empty or missing; the control API needs a secret"));
  // Set only after every check has passed; a failed check throws before this line.
  cfg.control.enabled = true;
  a.finish();
}

void loadExperimental(Reader &top, const Sections &sections, EngineConfig &cfg) {
  // An absent experimental section leaves the control API disabled.
  if (!top.has(QStringLiteral("experimental"))) return;
  Reader r(top.object(QStringLiteral("experimental"), true), sections.ctx(QStringLiteral("experimental")),
           &cfg.warnings);
  if (r.has(QStringLiteral("clash_api"))) loadControlApi(r, cfg);
  if (r.has(QStringLiteral("cache_file"))) {
    Reader f(r.object(QStringLiteral("cache_file"), true), r.ctx(QStringLiteral("cache_file")),
             &cfg.warnings);
    f.boolean(QStringLiteral("enabled"), false);
    f.finish();
  }
  r.finish();
}

// Returns the rule set tags, which rules may name.
QSet<QString> loadRuleSets(Reader &route, EngineConfig &cfg) {
  // rule_set is optional; when it is absent the set of tags is empty, so any rule naming a rule
  // set fails.
  const QJsonArray sets = route.array(QStringLiteral("rule_set"), false);
  QSet<QString> setTags;
  for (qsizetype i = 0; i < sets.size(); ++i) {
    const Ctx sc = route.ctx(QStringLiteral("rule_set")).index(i);
    Reader s(objectAt(sets, i, sc), sc, &cfg.warnings);
    RuleSetConfig rs;
    rs.tag = s.string(QStringLiteral("tag"), true);
    if (setTags.contains(rs.tag))
      s.ctx(QStringLiteral("tag")).fail(QStringLiteral("duplicate tag %1").arg(rs.tag));
    setTags << rs.tag;
    rs.type = s.string(QStringLiteral("type"), true);
    s.string(QStringLiteral("format"), false);
    // A remote set needs an http or https URL that QUrl accepts.
    if (rs.type == QLatin1String("remote")) {
      rs.url = s.string(QStringLiteral("url"), true);
      const QUrl url(rs.url);
      if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        s.ctx(QStringLiteral("url")).fail(QStringLiteral("expected an http or https address"));
      // Defaults to the first outbound, which exists because loadOutbounds refuses an empty list.
      rs.downloadDetour = s.string(QStringLiteral("download_detour"), false, cfg.outbounds.first().tag);
      requireOutbound(cfg, rs.downloadDetour, s.ctx(QStringLiteral("download_detour")));
    } else if (rs.type == QLatin1String("local")) {
      rs.path = s.string(QStringLiteral("path"), true);
    } else {
      s.ctx(QStringLiteral("type")).fail(QStringLiteral("unsupported rule set type %1").arg(rs.type));
    }
    s.finish();
    cfg.ruleSets << rs;
  }
  return setTags;
}

void loadRules(Reader &route, const QSet<QString> &setTags, EngineConfig &cfg) {
  const QJsonArray rules = route.array(QStringLiteral("rules"), false);
  for (qsizetype i = 0; i < rules.size(); ++i) {
    const Ctx rc = route.ctx(QStringLiteral("rules")).index(i);
    Reader s(objectAt(rules, i, rc), rc, &cfg.warnings);
    RuleConfig rule;
    rule.domains = s.strings(QStringLiteral("domain"));
    // Domains and suffixes are stored lowercase.
    for (QString &d : rule.domains) d = d.toLower();
    rule.domainSuffixes = s.strings(QStringLiteral("domain_suffix"));
    for (QString &d : rule.domainSuffixes) d = d.toLower();
    const QStringList cidrs = s.strings(QStringLiteral("ip_cidr"));
    for (qsizetype k = 0; k < cidrs.size(); ++k) {
      Cidr cidr;
      if (!Cidr::parse(cidrs.at(k), &cidr))
        s.ctx(QStringLiteral("ip_cidr")).index(k).fail(QStringLiteral("not a CIDR: %1").arg(cidrs.at(k)));
      rule.cidrs << cidr;
    }
    // Ports are checked against 0..65535 before being narrowed to quint16.
    for (int p : s.integers(QStringLiteral("port"), 0, 65535)) rule.ports << static_cast<quint16>(p);
    rule.ruleSets = s.strings(QStringLiteral("rule_set"));
    // Every named rule set must appear in this route section's rule_set list, which loadRuleSets
    // read first.
    for (const QString &t : rule.ruleSets) {
      if (!setTags.contains(t))
        s.ctx(QStringLiteral("rule_set")).fail(QStringLiteral("no rule set with tag %1").arg(t));
    }
    // The action defaults to "route", which needs an existing outbound. "reject" reads no further
    // keys, and any other action fails.
    rule.action = s.string(QStringLiteral("action"), false, QStringLiteral("route"));
    if (rule.action == QLatin1String("route")) {
      rule.outbound = s.string(QStringLiteral("outbound"), true);
      requireOutbound(cfg, rule.outbound, s.ctx(QStringLiteral("outbound")));
    } else if (rule.action == QLatin1String("resolve")) {
      // The strategy defaults to the dns section's strategy, or to "prefer_ipv4" when there is no
      // dns section and dnsStrategy is still empty.
      rule.strategy = s.string(QStringLiteral("strategy"), false,
                               cfg.dnsStrategy.isEmpty() ? QStringLiteral("prefer_ipv4") : cfg.dnsStrategy);
      s.string(QStringLiteral("server"), false);
    } else if (rule.action != QLatin1String("reject")) {
      s.ctx(QStringLiteral("action")).fail(QStringLiteral("unsupported action %1").arg(rule.action));
    }
    s.finish();
    cfg.rules << rule;
  }
}

void loadRoute(Reader &top, const Sections &sections, const QSet<QString> &dnsTags, EngineConfig &cfg) {
  // An absent route section reads as empty: final becomes the first outbound and there are no rule
  // sets or rules.
  Reader r(top.object(QStringLiteral("route"), false), sections.ctx(QStringLiteral("route")), &cfg.warnings);
  r.boolean(QStringLiteral("auto_detect_interface"), false);
  if (r.has(QStringLiteral("default_domain_resolver"))) {
    const QString res = r.string(QStringLiteral("default_domain_resolver"), true);
    if (!dnsTags.contains(res))
      r.ctx(QStringLiteral("default_domain_resolver"))
          .fail(QStringLiteral("no DNS server with tag %1").arg(res));
  }
  cfg.finalOutbound = r.string(QStringLiteral("final"), false, cfg.outbounds.first().tag);
  requireOutbound(cfg, cfg.finalOutbound, r.ctx(QStringLiteral("final")));
  // Rule sets are read before rules so that each rule can check the set tags it names.
  const QSet<QString> setTags = loadRuleSets(r, cfg);
  loadRules(r, setTags, cfg);
  r.finish();
}

}  // namespace

// The order of names is the order in which parse() expects the texts, and the order in which
// sections are merged.
const QStringList &EngineConfig::fileNames() {
  static const QStringList names{QStringLiteral("log.json"),          QStringLiteral("inbounds.json"),
                                 QStringLiteral("dns.json"),          QStringLiteral("outbounds.json"),
                                 QStringLiteral("experimental.json"), QStringLiteral("route.json")};
  return names;
}

// Linear search returning the first match, or null when there is none. The pointer refers into
// dnsServers and stays valid only while that list is unchanged.
const DnsServerConfig *EngineConfig::dnsServer(const QString &tag) const {
  for (const DnsServerConfig &d : dnsServers)
    if (d.tag == tag) return &d;
  return nullptr;
}

// Same lookup over outbounds; tags there are unique, so at most one can match.
const OutboundConfig *EngineConfig::outbound(const QString &tag) const {
  for (const OutboundConfig &o : outbounds) {
    if (o.tag == tag) return &o;
  }
  return nullptr;
}

EngineConfig EngineConfig::load(const QString &directory) {
  if (!QDir(directory).exists())
    throw ConfigError(QStringLiteral("configuration directory %1 does not exist").arg(directory));
  QList<QByteArray> texts;
  // Every file is read before any is parsed, so a missing or unreadable file is reported ahead of
  // any syntax error.
  for (const QString &name : fileNames()) texts << readFile(directory, name);
  return parse(texts);
}

EngineConfig EngineConfig::parse(const QList<QByteArray> &texts) {
  // Texts are matched to names by position, so exactly one text per file name is required.
  if (texts.size() != fileNames().size())
    throw ConfigError(QStringLiteral("expected %1 configuration files, given %2")
                          .arg(fileNames().size())
                          .arg(texts.size()));
  EngineConfig cfg;
  const Sections sections = readSections(fileNames(), texts);
  // The top-level Reader spans the merged object; its finish() at the end warns about any section
  // that no loader asked for.
  Reader top(sections.all, Ctx{QStringLiteral("configuration"), QString()}, &cfg.warnings);
  loadLog(top, sections, cfg);
  loadOutbounds(top, sections, cfg);
  QList<QPair<QString, Ctx>> pendingDns;  // DNS tags named by inbounds, checked once the dns section is read
  loadInbounds(top, sections, cfg, pendingDns);
  const QSet<QString> dnsTags = loadDns(top, sections, cfg);
  // Each queued tag must name a server of type udp or tcp. fail() never returns, so server is
  // dereferenced only when it is non-null.
  for (const auto &p : pendingDns) {
    const DnsServerConfig *server = cfg.dnsServer(p.first);
    if (!server) p.second.fail(QStringLiteral("no DNS server with tag %1").arg(p.first));
    if (server->type != QLatin1String("udp") && server->type != QLatin1String("tcp"))
      p.second.fail(QStringLiteral("DNS server %1 must be of type udp or tcp").arg(p.first));
  }
  loadExperimental(top, sections, cfg);
  // The route is read last because it needs both the outbounds and the DNS tags.
  loadRoute(top, sections, dnsTags, cfg);
  top.finish();
  return cfg;
}
