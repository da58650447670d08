#pragma once

// Three network namespaces wired as a small internet, so that a test can tell by the address a connection
// arrives from which way it went:
//
//   client (engine) 10.77.1.1 ──── 10.77.1.2 node ── 10.77.3.1 ──── 10.77.3.2 ┐
//                   10.77.2.1 ──────────────────────────────────── 10.77.2.2 ┴ test host (10.77.9.9, 10.77.9.10)
//
// The client reaches the host's 10.77.9.0/24 straight (source 10.77.2.1); the node reaches it over its own
// link (source 10.77.3.1). The same over IPv6 (unique local addresses): fd77:2::1 ── fd77:2::2 straight,
// fd77:3::1 ── fd77:3::2 from the node, the host at fd77:9::9; the node is reached over IPv4 only. Nothing
// leaves the namespaces. The links get no IPv6 link-local addresses: those
// would appear a moment later and change the routes a test compares.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <atomic>
#include <memory>
#include <functional>
#include <thread>

namespace lab {

inline const QString kClientLink = QStringLiteral("10.77.2.1");
inline const QString kNodeSide = QStringLiteral("10.77.3.1");
inline const QString kNode = QStringLiteral("10.77.1.2");
inline const QString kHost = QStringLiteral("10.77.9.9");        // any other country
inline const QString kHostHome = QStringLiteral("10.77.9.10");   // in the chosen country's address set
inline const QString kClientLink6 = QStringLiteral("fd77:2::1");
inline const QString kNodeSide6 = QStringLiteral("fd77:3::1");
inline const QString kHost6 = QStringLiteral("fd77:9::9");
inline const QString kLocalResolver = QStringLiteral("10.77.2.2");  // the network's own DNS server

inline bool run(const QStringList &args, QString *output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(args.first(), args.mid(1));
  if (!p.waitForFinished(10000)) return false;
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class Namespaces {
 public:
  Namespaces() : m_prefix(QStringLiteral("brvt%1").arg(::getpid())) {}
  ~Namespaces() {
    for (const QString &n : m_made) run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("del"), n});
  }
  QString client() const { return m_prefix + QStringLiteral("-c"); }
  QString node() const { return m_prefix + QStringLiteral("-n"); }
  QString host() const { return m_prefix + QStringLiteral("-h"); }

  // False with the reason when the machine cannot give us namespaces (not root, no netns support).
  bool build(QString *why) {
    if (::geteuid() != 0) {
      *why = QStringLiteral("needs root for network namespaces");
      return false;
    }
    for (const QString &n : {client(), node(), host()}) {
      if (!run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("add"), n}, why)) {
        *why = QStringLiteral("ip netns unavailable: ") + *why;
        return false;
      }
      m_made << n;
      ip(n, QStringLiteral("link set lo up"));
    }
    const QString ipBin = QStringLiteral("ip");
    auto veth = [&](const QString &a, const QString &aNs, const QString &b, const QString &bNs) {
      return run({ipBin, QStringLiteral("link"), QStringLiteral("add"), a, QStringLiteral("netns"), aNs,
                  QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), b,
                  QStringLiteral("netns"), bNs},
                 why);
    };
    bool ok = veth(QStringLiteral("vc1"), client(), QStringLiteral("vn1"), node()) &&
              veth(QStringLiteral("vc2"), client(), QStringLiteral("vh2"), host()) &&
              veth(QStringLiteral("vn3"), node(), QStringLiteral("vh3"), host());
    ok = ok && ip(client(), QStringLiteral("addr add 10.77.1.1/24 dev vc1")) &&
         ip(client(), QStringLiteral("link set vc1 addrgenmode none")) &&
         ip(client(), QStringLiteral("link set vc1 up")) && ip(node(), QStringLiteral("addr add 10.77.1.2/24 dev vn1")) &&
         ip(node(), QStringLiteral("link set vn1 addrgenmode none")) &&
         ip(node(), QStringLiteral("link set vn1 up")) && ip(client(), QStringLiteral("addr add 10.77.2.1/24 dev vc2")) &&
         ip(client(), QStringLiteral("link set vc2 addrgenmode none")) &&
         ip(client(), QStringLiteral("link set vc2 up")) && ip(host(), QStringLiteral("addr add 10.77.2.2/24 dev vh2")) &&
         ip(host(), QStringLiteral("link set vh2 addrgenmode none")) &&
         ip(host(), QStringLiteral("link set vh2 up")) && ip(node(), QStringLiteral("addr add 10.77.3.1/24 dev vn3")) &&
         ip(node(), QStringLiteral("link set vn3 addrgenmode none")) &&
         ip(node(), QStringLiteral("link set vn3 up")) && ip(host(), QStringLiteral("addr add 10.77.3.2/24 dev vh3")) &&
         ip(host(), QStringLiteral("link set vh3 addrgenmode none")) &&
         ip(host(), QStringLiteral("link set vh3 up")) && ip(host(), QStringLiteral("addr add 10.77.9.9/32 dev lo")) &&
         ip(host(), QStringLiteral("addr add 10.77.9.10/32 dev lo")) &&
         ip(client(), QStringLiteral("route add 10.77.9.0/24 via 10.77.2.2")) &&
         ip(node(), QStringLiteral("route add 10.77.9.0/24 via 10.77.3.2")) &&
         // "nodad": usable at once, with no tentative state that would change the routes a test compares.
         ip(client(), QStringLiteral("addr add fd77:2::1/64 dev vc2 nodad")) &&
         ip(host(), QStringLiteral("addr add fd77:2::2/64 dev vh2 nodad")) &&
         ip(node(), QStringLiteral("addr add fd77:3::1/64 dev vn3 nodad")) &&
         ip(host(), QStringLiteral("addr add fd77:3::2/64 dev vh3 nodad")) &&
         ip(host(), QStringLiteral("addr add fd77:9::9/128 dev lo nodad")) &&
         ip(client(), QStringLiteral("-6 route add fd77:9::/64 via fd77:2::2")) &&
         ip(node(), QStringLiteral("-6 route add fd77:9::/64 via fd77:3::2"));
    if (!ok && why->isEmpty()) *why = QStringLiteral("cannot wire the namespaces");
    return ok;
  }

  bool ip(const QString &ns, const QString &command, QString *output = nullptr) const {
    return run(QStringList{QStringLiteral("ip"), QStringLiteral("-n"), ns} + command.split(QLatin1Char(' ')), output);
  }

  // What the system-wide mode may change in a namespace: the packet rules, policy rules and routes.
  QString networkState(const QString &ns) const {
    QString rules, policy, policy6, routes, routes6;
    run({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("nft"),
         QStringLiteral("list"), QStringLiteral("ruleset")},
        &rules);
    ip(ns, QStringLiteral("rule show"), &policy);
    ip(ns, QStringLiteral("-6 rule show"), &policy6);
    ip(ns, QStringLiteral("route show table all"), &routes);
    ip(ns, QStringLiteral("-6 route show table all"), &routes6);
    return rules + QStringLiteral("\n--\n") + policy + policy6 + QStringLiteral("\n--\n") + routes + routes6;
  }

 private:
  QString m_prefix;
  QStringList m_made;
};

// Runs fn on a thread of its own that has entered the namespace: sockets it makes belong there. The caller's
// event loop keeps turning meanwhile (the test host's servers live on it).
template <typename T>
T inNamespace(const QString &ns, std::function<T()> fn, int timeoutMs = 20000) {
  auto result = std::make_shared<T>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([ns, fn, result, done] {
    const int fd = ::open(QStringLiteral("/run/netns/%1").arg(ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0) *result = fn();
    if (fd >= 0) ::close(fd);
    done->store(true);
  });
  (void)QTest::qWaitFor([&] { return done->load(); }, timeoutMs);
  if (done->load()) {
    worker.join();
    return *result;
  }
  worker.detach();  // its sockets time out on their own
  return T{};
}

// The same for making a listening socket on the calling thread: enters, runs, comes back.
inline bool onThisThreadIn(const QString &ns, const std::function<void()> &fn) {
  const int home = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  const int fd = ::open(QStringLiteral("/run/netns/%1").arg(ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
  const bool ok = home >= 0 && fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
  if (ok) {
    fn();
    ::setns(home, CLONE_NEWNET);
  }
  if (fd >= 0) ::close(fd);
  if (home >= 0) ::close(home);
  return ok;
}

}  // namespace lab
