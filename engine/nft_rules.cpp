#include "nft_rules.h"

#include <linux/capability.h>
#include <nftables/libnftables.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

#include "engine_log.h"
#include "policy_route.h"

namespace {
// Runs nftables commands in this process (no child program: a file capability on the engine would not
// pass to one). Returns false with nft's own message.
bool runNft(const QString &commands, QString *error) {
  nft_ctx *ctx = nft_ctx_new(NFT_CTX_DEFAULT);
  if (!ctx) {
    *error = QStringLiteral("nftables: cannot create a context");
    return false;
  }
  nft_ctx_buffer_output(ctx);
  nft_ctx_buffer_error(ctx);
  const QByteArray text = commands.toUtf8();
  const int rc = nft_run_cmd_from_buffer(ctx, text.constData());
  if (rc != 0) *error = QString::fromLocal8Bit(nft_ctx_get_error_buffer(ctx)).trimmed();
  nft_ctx_free(ctx);
  return rc == 0;
}

PolicyRoute::Route policyRoute(bool v6 = false) {
  return PolicyRoute::Route{NftRules::kUdpMark, NftRules::kRouteTable, NftRules::kRulePriority, v6};
}

bool processAlive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }
}  // namespace

QString NftRules::markerPath() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/engine-capture.json");
}

bool NftRules::haveNetAdmin() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_NET_ADMIN / 32].effective & (1u << (CAP_NET_ADMIN % 32))) != 0;
}

QString NftRules::rulesetText(const Plan &plan) {
  QStringList v4, v6;
  for (const Cidr &c : plan.exclude)
    (c.network.protocol() == QAbstractSocket::IPv4Protocol ? v4 : v6)
        << QStringLiteral("%1/%2").arg(c.network.toString()).arg(c.prefix);
  const QString table = QString::fromLatin1(kTable);
  QString t;
  // "add" then "delete" then the table: replaces a leftover table in the same transaction.
  t += QStringLiteral("add table inet %1\ndelete table inet %1\n").arg(table);
  t += QStringLiteral("table inet %1 {\n").arg(table);
  t += QStringLiteral("  set exclude4 {\n    type ipv4_addr\n    flags interval\n");
  if (!v4.isEmpty()) t += QStringLiteral("    elements = { %1 }\n").arg(v4.join(QStringLiteral(", ")));
  t += QStringLiteral("  }\n");
  t += QStringLiteral("  set exclude6 {\n    type ipv6_addr\n    flags interval\n");
  if (!v6.isEmpty()) t += QStringLiteral("    elements = { %1 }\n").arg(v6.join(QStringLiteral(", ")));
  t += QStringLiteral("  }\n");
  // Programs on this machine: TCP (and DNS) to anywhere but here goes to the engine's listeners.
  t += QStringLiteral("  chain capture_output {\n    type nat hook output priority -100; policy accept;\n");
  t += QStringLiteral("    meta mark 0x%1 return\n").arg(plan.mark, 0, 16);
  t += QStringLiteral("    meta nfproto ipv4 fib daddr type { local, broadcast, multicast } return\n");
  t += QStringLiteral("    ip daddr 127.0.0.0/8 return\n");
  // DNS before the excluded networks: the local network's own resolver is exactly what must not hear the
  // queries. (A stub resolver on loopback is left alone; its own queries upstream are caught here.)
  if (plan.dnsPort != 0) {
    t += QStringLiteral("    meta nfproto ipv4 udp dport 53 redirect to :%1\n").arg(plan.dnsPort);
    t += QStringLiteral("    meta nfproto ipv4 tcp dport 53 redirect to :%1\n").arg(plan.tcpPort);
  }
  // Other users' connections are theirs: only DNS (above) is answered for the whole machine, so that a
  // stub resolver's own queries upstream never reach the local network's resolver.
  const QString notOwner = plan.ownerUid >= 0 ? QStringLiteral("    meta skuid != %1 return\n").arg(plan.ownerUid)
                                              : QString();
  t += notOwner;
  t += QStringLiteral("    ip daddr @exclude4 return\n");
  t += QStringLiteral("    meta nfproto ipv4 meta l4proto tcp redirect to :%1\n").arg(plan.tcpPort);
  if (plan.tcpPort6 != 0) {
    t += QStringLiteral("    meta nfproto ipv6 fib daddr type { local, multicast } return\n");
    t += QStringLiteral("    ip6 daddr { ::1, fe80::/10, ff00::/8 } return\n");
    t += QStringLiteral("    meta nfproto ipv6 tcp dport 53 redirect to :%1\n").arg(plan.tcpPort6);
    t += QStringLiteral("    ip6 daddr @exclude6 return\n");
    t += QStringLiteral("    meta nfproto ipv6 meta l4proto tcp redirect to :%1\n").arg(plan.tcpPort6);
  }
  t += QStringLiteral("  }\n");
  const bool udp6 = plan.tcpPort6 != 0 && plan.udpPort6 != 0;
  if (plan.udpPort != 0) {
    // UDP cannot be redirected by NAT and keep its destination, so it is marked here (the same exceptions as
    // above, DNS aside when the forwarder answers it); the mark routes it back in through "lo" (the policy
    // route), where TPROXY gives it to the engine's transparent socket with its destination intact.
    t += QStringLiteral("  chain capture_udp_output {\n    type route hook output priority mangle; policy accept;\n");
    t += QStringLiteral("    meta mark 0x%1 return\n").arg(plan.mark, 0, 16);
    t += notOwner;
    t += QStringLiteral("    meta nfproto ipv4 fib daddr type { local, broadcast, multicast } return\n");
    t += QStringLiteral("    ip daddr 127.0.0.0/8 return\n");
    if (plan.dnsPort != 0) t += QStringLiteral("    meta nfproto ipv4 udp dport 53 return\n");
    t += QStringLiteral("    ip daddr @exclude4 return\n");
    t += QStringLiteral("    meta nfproto ipv4 meta l4proto udp meta mark set 0x%1\n").arg(kUdpMark, 0, 16);
    if (udp6) {
      // IPv6 DNS is not marked: the guard below refuses it, so resolvers ask over IPv4, where the forwarder is.
      t += QStringLiteral("    meta nfproto ipv6 fib daddr type { local, multicast } return\n");
      t += QStringLiteral("    ip6 daddr { ::1, fe80::/10, ff00::/8 } return\n");
      t += QStringLiteral("    meta nfproto ipv6 udp dport 53 return\n");
      t += QStringLiteral("    ip6 daddr @exclude6 return\n");
      t += QStringLiteral("    meta nfproto ipv6 meta l4proto udp meta mark set 0x%1\n").arg(kUdpMark, 0, 16);
    }
    t += QStringLiteral("  }\n");
    t += QStringLiteral("  chain capture_udp_prerouting {\n    type filter hook prerouting priority mangle; policy accept;\n");
    t += QStringLiteral("    iifname \"lo\" meta nfproto ipv4 meta l4proto udp meta mark 0x%1 tproxy ip to 127.0.0.1:%2 accept\n")
             .arg(kUdpMark, 0, 16)
             .arg(plan.udpPort);
    if (udp6)
      t += QStringLiteral("    iifname \"lo\" meta nfproto ipv6 meta l4proto udp meta mark 0x%1 tproxy ip6 to [::1]:%2 accept\n")
               .arg(kUdpMark, 0, 16)
               .arg(plan.udpPort6);
    t += QStringLiteral("  }\n");
  }
  // What IPv6 the engine does not carry is refused (rather than let it pass beside the node), so programs fall
  // back to IPv4: all of it without the IPv6 listener, else UDP without the IPv6 UDP socket, else DNS (which the
  // forwarder answers over IPv4).
  t += QStringLiteral("  chain guard_output {\n    type filter hook output priority 0; policy accept;\n");
  t += QStringLiteral("    meta mark 0x%1 return\n").arg(plan.mark, 0, 16);
  t += notOwner;
  if (plan.tcpPort6 == 0)
    t += QStringLiteral(
        "    meta nfproto ipv6 ip6 daddr != { ::1, fe80::/10, ff00::/8 } meta l4proto { tcp, udp } reject\n");
  else if (!udp6)
    t += QStringLiteral("    meta nfproto ipv6 ip6 daddr != { ::1, fe80::/10, ff00::/8 } meta l4proto udp reject\n");
  else
    t += QStringLiteral("    meta nfproto ipv6 ip6 daddr != { ::1, fe80::/10, ff00::/8 } udp dport 53 reject\n");
  t += QStringLiteral("  }\n}\n");
  return t;
}

bool NftRules::install(const Plan &plan, QString *error, bool *denied) {
  *denied = false;
  if (!haveNetAdmin()) {
    *denied = true;
    *error = QStringLiteral("network administration rights (CAP_NET_ADMIN) are missing");
    return false;
  }
  const QString path = markerPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile marker(path);
  QJsonObject body{{QStringLiteral("pid"), QCoreApplication::applicationPid()},
                   {QStringLiteral("nft_table"), QStringLiteral("inet %1").arg(QLatin1String(kTable))}};
  if (plan.udpPort != 0) {
    body.insert(QStringLiteral("ip_rule"), QStringLiteral("priority %1 fwmark 0x%2 lookup %3")
                                               .arg(kRulePriority)
                                               .arg(kUdpMark, 0, 16)
                                               .arg(kRouteTable));
    body.insert(QStringLiteral("ip_route"), QStringLiteral("local default dev lo table %1").arg(kRouteTable));
    if (plan.tcpPort6 != 0 && plan.udpPort6 != 0) {
      body.insert(QStringLiteral("ip6_rule"), body.value(QStringLiteral("ip_rule")));
      body.insert(QStringLiteral("ip6_route"), body.value(QStringLiteral("ip_route")));
    }
  }
  if (!marker.open(QIODevice::WriteOnly) || marker.write(QJsonDocument(body).toJson()) < 0 || !marker.commit()) {
    *error = QStringLiteral("cannot write %1: %2").arg(path, marker.errorString());
    return false;
  }
  if (!runNft(rulesetText(plan), error)) {
    if (error->contains(QLatin1String("Operation not permitted"))) *denied = true;
    QFile::remove(path);
    return false;
  }
  if (plan.udpPort != 0 && !PolicyRoute::install(policyRoute(plan.tcpPort6 != 0 && plan.udpPort6 != 0), error)) {
    if (error->contains(QLatin1String("not permitted"))) *denied = true;
    QString ignored;
    remove(&ignored);
    return false;
  }
  return true;
}

bool NftRules::remove(QString *error) {
  const QString path = markerPath();
  if (!QFile::exists(path)) return true;
  // The policy route is removed whether or not this run installed it: a marker of an older run may name it.
  QString routeError;
  const bool routeRemoved = PolicyRoute::remove(policyRoute(), &routeError);
  // "add" first, so that deleting a table that is already gone is no error.
  if (!runNft(QStringLiteral("add table inet %1\ndelete table inet %1\n").arg(QLatin1String(kTable)), error))
    return false;
  if (!routeRemoved) {
    *error = routeError;
    return false;
  }
  QFile::remove(path);
  return true;
}

void NftRules::removeStale() {
  QFile file(markerPath());
  if (!file.open(QIODevice::ReadOnly)) return;
  const qint64 pid = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pid")).toInteger();
  file.close();
  if (pid != QCoreApplication::applicationPid() && processAlive(pid)) return;
  QString error;
  if (remove(&error))
    EngineLog::info(QStringLiteral("system-wide mode: removed the rules of an earlier run"));
  else
    EngineLog::error(QStringLiteral("system-wide mode: cannot remove the rules of an earlier run: %1").arg(error));
}
