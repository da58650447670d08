// The engine's inbound (SOCKS5, routed to the "direct" outbound) against the same work straight over loopback,
// in paired runs: A (direct), B (engine), A, B … Cases:
//   1. one large transfer (1 GiB), MiB/s;
//   2. 100 connections at once, 8 MiB each, MiB/s (both cases timed from the moment every connection is open);
//   3. connection set-up rate: a flood of 2,000 short exchanges (connect, ask for 64 bytes, read them, close)
//      from 32 client threads, connections per second;
//   4. the engine's resident memory once the 100 streams, and once the flood, have ended, against its
//      resting figure (after start and a few warm-up connections).
// For cases 2 and 3 it also reads the whole machine's CPU time (/proc/stat) over each run: how many cores
// each path kept busy and what a GiB or an exchange cost the machine on each (information rows). Where
// both paths fill the machine's cores, their ratio of CPU per unit bounds the throughput ratio.
// Prints each case's medians, the ratio of the medians and the spread of the pairs' ratios; with --rows only
// markdown rows "| what | median | spread | budget | pass/fail |".
// Usage: engine_bench [--pairs N] [--large-mib N] [--each-mib N] [--connections N] [--flood N]
//                     [--flood-clients N] [--engine PATH] [--rows]
#include <arpa/inet.h>
#include <deployment.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

quint16 freePort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

int connectTo(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool readExactly(int fd, char *buffer, size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, buffer, n);
    if (got <= 0) return false;
    buffer += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void serve(int c) {
  quint64 size = 0;
  if (readExactly(c, reinterpret_cast<char *>(&size), sizeof size)) {
    static const std::vector<char> block(256 * 1024, 'x');
    while (size > 0) {
      const size_t chunk = std::min<quint64>(size, block.size());
      const ssize_t sent = ::write(c, block.data(), chunk);
      if (sent <= 0) break;
      size -= static_cast<quint64>(sent);
    }
  }
  ::close(c);
}

// A source: each connection sends 8 bytes of length and gets that many bytes back. Bulk sources serve each
// connection on a thread of its own; short ones serve connections in turn on a fixed set of threads, so that
// the set-up rate measures connections, not thread starts.
class Source {
 public:
  explicit Source(int pooled = 0) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_fd, 4096);
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    const int threads = pooled > 0 ? pooled : 1;
    for (int i = 0; i < threads; ++i)
      m_threads.emplace_back([this, pooled] {
        while (true) {
          const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
          if (c < 0) return;
          if (pooled)
            serve(c);
          else
            std::thread(serve, c).detach();
        }
      });
  }
  ~Source() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    for (auto &t : m_threads) t.join();
  }
  quint16 port() const { return m_port; }

 private:
  int m_fd = -1;
  quint16 m_port = 0;
  std::vector<std::thread> m_threads;
};

// Connects to sourcePort, through a SOCKS5 proxy when proxyPort is set; -1 on failure.
int openStream(quint16 sourcePort, quint16 proxyPort) {
  const int fd = connectTo(proxyPort ? proxyPort : sourcePort);
  if (fd < 0 || !proxyPort) return fd;
  char reply[10];
  const unsigned char greeting[] = {5, 1, 0};
  unsigned char request[] = {5, 1, 0, 1, 127, 0, 0, 1, 0, 0};
  request[8] = static_cast<unsigned char>(sourcePort >> 8);
  request[9] = static_cast<unsigned char>(sourcePort & 0xff);
  const bool ok = ::write(fd, greeting, sizeof greeting) == sizeof greeting && readExactly(fd, reply, 2) &&
                  reply[1] == 0 && ::write(fd, request, sizeof request) == sizeof request &&
                  readExactly(fd, reply, 10) && reply[1] == 0;
  if (!ok) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Asks an open stream for `size` bytes and reads them; closes it.
bool receive(int fd, quint64 size, std::vector<char> &buffer) {
  bool ok = ::write(fd, &size, sizeof size) == sizeof size;
  quint64 received = 0;
  while (ok && received < size) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    received += static_cast<quint64>(got);
  }
  ::close(fd);
  return ok && received == size;
}

bool download(quint16 sourcePort, quint16 proxyPort, quint64 size, std::vector<char> &buffer) {
  const int fd = openStream(sourcePort, proxyPort);
  return fd >= 0 && receive(fd, size, buffer);
}

// MiB/s of `connections` simultaneous downloads of eachBytes; 0 when any failed. The clock starts once every
// connection is open (for B, its SOCKS5 handshake done): the set-up has a case of its own, and 100 set-ups
// through the engine would otherwise be a good part of a transfer this short.
double transfer(quint16 sourcePort, quint16 proxyPort, int connections, quint64 eachBytes) {
  std::atomic<int> failures{0};
  std::latch opened(connections + 1);
  std::latch go(1);
  std::vector<std::thread> threads;
  for (int i = 0; i < connections; ++i)
    threads.emplace_back([&] {
      std::vector<char> buffer(256 * 1024);
      const int fd = openStream(sourcePort, proxyPort);
      opened.count_down();
      go.wait();
      if (fd < 0 || !receive(fd, eachBytes, buffer)) ++failures;
    });
  opened.arrive_and_wait();
  const auto start = Clock::now();
  go.count_down();
  for (auto &t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (failures > 0) {
    std::fprintf(stderr, "%d transfers failed\n", failures.load());
    return 0;
  }
  return static_cast<double>(eachBytes) * connections / (1024.0 * 1024.0) / seconds;
}

// Connections per second of `total` short exchanges from `clients` threads; 0 when any failed.
double setUpRate(quint16 sourcePort, quint16 proxyPort, int total, int clients) {
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&] {
      std::vector<char> buffer(64);
      while (next.fetch_add(1) < total)
        if (!download(sourcePort, proxyPort, buffer.size(), buffer)) ++failures;
    });
  for (auto &t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (failures > 0) {
    std::fprintf(stderr, "%d exchanges failed\n", failures.load());
    return 0;
  }
  return total / seconds;
}

double residentMiB(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const auto m = QRegularExpression(QStringLiteral(R"(VmRSS:\s+(\d+) kB)")).match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void writeFile(const QString &path, const QString &text) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text.toUtf8());
}

struct Row {
  std::string what;
  std::string median;
  std::string spread;
  std::string budget;
  bool pass;
  bool information = false;
};

// The machine's CPU time, all cores together, from /proc/stat: busy and total clock ticks.
struct MachineCpu {
  double busy = 0, total = 0;
  static MachineCpu now() {
    QFile f(QStringLiteral("/proc/stat"));
    MachineCpu m;
    if (!f.open(QIODevice::ReadOnly)) return m;
    const QList<QByteArray> fields = f.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    for (int i = 1; i < fields.size() && i <= 8; ++i) {
      const double v = fields[i].toDouble();
      m.total += v;
      if (i != 4 && i != 5) m.busy += v;
    }
    return m;
  }
};

// A process's own CPU time (user and system, all its threads) in clock ticks, from /proc/<pid>/stat.
double processTicks(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  // The fields after the command name, which is in parentheses and may hold spaces: state is the first,
  // utime and stime the 12th and 13th.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 12 ? fields[11].toDouble() + fields[12].toDouble() : 0;
}

// What one run cost the machine: cores kept busy on average, busy CPU seconds, and the engine's own part.
struct CpuUse {
  double cores = 0, seconds = 0, engineSeconds = 0;
};

template <typename Run>
double measured(CpuUse &use, qint64 enginePid, Run run) {
  const MachineCpu before = MachineCpu::now();
  const double engineBefore = processTicks(enginePid);
  const double result = run();
  const MachineCpu after = MachineCpu::now();
  const double perSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  use.engineSeconds = (processTicks(enginePid) - engineBefore) / perSecond;
  const double ticks = after.total - before.total;
  const double cores = static_cast<double>(std::thread::hardware_concurrency());
  use.cores = ticks > 0 ? (after.busy - before.busy) / ticks * cores : 0;
  use.seconds = (after.busy - before.busy) / perSecond;
  return result;
}

// Cores busy and CPU per unit on each path over the paired runs (medians), and the ratio of CPU per unit.
Row cpuRow(const std::string &what, const char *unit, double unitsPerRun, double scale,
           const std::vector<CpuUse> &a, const std::vector<CpuUse> &b) {
  std::vector<double> coresA, coresB, costA, costB, engineCost;
  for (const CpuUse &u : a) coresA.push_back(u.cores), costA.push_back(u.seconds / unitsPerRun * scale);
  for (const CpuUse &u : b) {
    coresB.push_back(u.cores);
    costB.push_back(u.seconds / unitsPerRun * scale);
    engineCost.push_back(u.engineSeconds / unitsPerRun * scale);
  }
  char text[200], spread[200];
  std::snprintf(text, sizeof text, "%.2f (direct %.3g / through the engine %.3g %s, of which the engine %.3g)",
                median(costB) > 0 ? median(costA) / median(costB) : 0, median(costA), median(costB), unit,
                median(engineCost));
  std::snprintf(spread, sizeof spread, "cores busy: direct %.1f, through the engine %.1f of %u", median(coresA),
                median(coresB), std::thread::hardware_concurrency());
  return {what, text, spread, "(information)", true, true};
}

// A paired case: ratio of the medians (B / A) against a floor.
Row pairedRow(const std::string &what, const char *unit, const std::vector<double> &a,
              const std::vector<double> &b, double floor) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] > 0 ? b[i] / a[i] : 0);
  const double ma = median(a), mb = median(b);
  const double ratio = ma > 0 ? mb / ma : 0;
  char text[160], spread[160], budget[32];
  std::snprintf(text, sizeof text, "%.2f (engine %.0f / direct %.0f %s)", ratio, mb, ma, unit);
  std::snprintf(spread, sizeof spread, "pairs %.2f–%.2f; direct %.0f–%.0f, engine %.0f–%.0f",
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                *std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()),
                *std::min_element(b.begin(), b.end()), *std::max_element(b.begin(), b.end()));
  std::snprintf(budget, sizeof budget, "≥ %.2f", floor);
  return {what, text, spread, budget, ratio >= floor && mb > 0};
}

Row memoryRow(const std::string &what, double rest, const std::vector<double> &after, double ceiling) {
  std::vector<double> ratios;
  for (double m : after) ratios.push_back(rest > 0 ? m / rest : 0);
  const double ratio = median(ratios);
  char text[160], spread[160], budget[32];
  std::snprintf(text, sizeof text, "%.2f (%.1f MiB after, %.1f MiB resting)", ratio, median(after), rest);
  std::snprintf(spread, sizeof spread, "runs %.2f–%.2f", *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  std::snprintf(budget, sizeof budget, "≤ %.2f", ceiling);
  return {what, text, spread, budget, ratio <= ceiling && ratio > 0};
}
}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  int pairs = 5, largeMib = 1024, eachMib = 8, connections = 100, flood = 2000, floodClients = 32;
  bool rowsOnly = false;
  QString enginePath = QStringLiteral(BREVANE_ENGINE_PATH);
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString next = i + 1 < args.size() ? args[i + 1] : QString();
    if (args[i] == QLatin1String("--rows")) {
      rowsOnly = true;
      continue;
    }
    if (args[i] == QLatin1String("--pairs"))
      pairs = next.toInt();
    else if (args[i] == QLatin1String("--large-mib"))
      largeMib = next.toInt();
    else if (args[i] == QLatin1String("--each-mib"))
      eachMib = next.toInt();
    else if (args[i] == QLatin1String("--connections"))
      connections = next.toInt();
    else if (args[i] == QLatin1String("--flood"))
      flood = next.toInt();
    else if (args[i] == QLatin1String("--flood-clients"))
      floodClients = next.toInt();
    else if (args[i] == QLatin1String("--engine"))
      enginePath = next;
    else {
      std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
      return 64;
    }
    ++i;
  }
  pairs = std::max(pairs, 1);

  QTemporaryDir dir;
  const quint16 control = freePort();
  const QString log = dir.filePath(QStringLiteral("engine.log"));
  writeFile(dir.filePath(QStringLiteral("log.json")),
            QStringLiteral(R"({"log": {"level": "info", "output": "%1", "timestamp": true}})").arg(log));
  writeFile(
      dir.filePath(QStringLiteral("inbounds.json")),
      QStringLiteral(
          R"({"inbounds": [{"type": "mixed", "tag": "in_mixed", "listen": "127.0.0.1", "set_system_proxy": false}]})"));
  writeFile(dir.filePath(QStringLiteral("dns.json")), QStringLiteral(R"({"dns": {"servers": []}})"));
  writeFile(dir.filePath(QStringLiteral("outbounds.json")),
            QStringLiteral(R"({"outbounds": [{"type": "direct", "tag": "out_direct"}]})"));
  writeFile(
      dir.filePath(QStringLiteral("experimental.json")),
      QStringLiteral(
          R"({"experimental": {"clash_api": {"external_controller": "127.0.0.1:%1", "secret": "bench"}}})")
          .arg(control));
  writeFile(dir.filePath(QStringLiteral("route.json")), QStringLiteral(R"({"route": {"rules": []}})"));

  QProcess engine;
  engine.setProcessChannelMode(QProcess::ForwardedChannels);
  engine.start(enginePath, {QStringLiteral("-S"), QString::fromLatin1(deployment::kEnginePassphrase),
                            QStringLiteral("run"), QStringLiteral("-C"), dir.path()});
  quint16 inbound = 0;
  for (int i = 0; i < 200 && inbound == 0; ++i) {
    QThread::msleep(50);
    QFile f(log);
    if (f.open(QIODevice::ReadOnly)) {
      const auto m =
          QRegularExpression(QStringLiteral(R"(inbound/mixed\[in_mixed\]: listening on 127\.0\.0\.1:(\d+))"))
              .match(QString::fromUtf8(f.readAll()));
      if (m.hasMatch()) inbound = static_cast<quint16>(m.captured(1).toUInt());
    }
  }
  if (inbound == 0) {
    std::fprintf(stderr, "engine did not start\n");
    return 1;
  }
  const qint64 pid = engine.processId();

  Source bulk;
  Source shortOnes(8);
  const quint64 mib = 1024ull * 1024ull;
  // Memory settles once the engine has handed back what a burst used (it waits a moment for that).
  const auto settle = [] { QThread::msleep(3000); };

  (void)setUpRate(shortOnes.port(), inbound, 64, 8);  // warm-up: first connections, thread arenas
  settle();
  const double rest = residentMiB(pid);

  if (!rowsOnly)
    std::fprintf(stdout, "%d pairs; large %d MiB; %d connections x %d MiB; flood %d from %d clients; %u cores\n",
                 pairs, largeMib, connections, eachMib, flood, floodClients, std::thread::hardware_concurrency());
  std::vector<double> largeA, largeB, manyA, manyB, setupA, setupB, memMany, memFlood;
  std::vector<CpuUse> manyCpuA(pairs), manyCpuB(pairs), setupCpuA(pairs), setupCpuB(pairs);
  for (int p = 0; p < pairs; ++p) {
    largeA.push_back(transfer(bulk.port(), 0, 1, largeMib * mib));
    largeB.push_back(transfer(bulk.port(), inbound, 1, largeMib * mib));
  }
  for (int p = 0; p < pairs; ++p) {
    manyA.push_back(measured(manyCpuA[p], pid, [&] { return transfer(bulk.port(), 0, connections, eachMib * mib); }));
    manyB.push_back(
        measured(manyCpuB[p], pid, [&] { return transfer(bulk.port(), inbound, connections, eachMib * mib); }));
    settle();
    memMany.push_back(residentMiB(pid));
  }
  for (int p = 0; p < pairs; ++p) {
    setupA.push_back(measured(setupCpuA[p], pid, [&] { return setUpRate(shortOnes.port(), 0, flood, floodClients); }));
    setupB.push_back(
        measured(setupCpuB[p], pid, [&] { return setUpRate(shortOnes.port(), inbound, flood, floodClients); }));
    settle();
    memFlood.push_back(residentMiB(pid));
  }

  std::vector<Row> rows;
  rows.push_back(pairedRow("engine, one " + std::to_string(largeMib) + " MiB stream, against direct loopback",
                           "MiB/s", largeA, largeB, 0.85));
  rows.push_back(pairedRow("engine, " + std::to_string(connections) + " concurrent streams, against direct loopback",
                           "MiB/s", manyA, manyB, 0.85));
  rows.push_back(pairedRow("engine, connection set-up rate, against direct loopback", "conn/s", setupA, setupB, 0.8));
  rows.push_back(memoryRow("engine memory after " + std::to_string(connections) + " streams end, against resting",
                           rest, memMany, 1.2));
  rows.push_back(memoryRow("engine memory after a flood of " + std::to_string(flood) +
                               " connections ends, against resting",
                           rest, memFlood, 1.2));
  rows.push_back(cpuRow("machine CPU per GiB of the " + std::to_string(connections) +
                            " streams, direct against through the engine",
                        "s/GiB", static_cast<double>(connections) * eachMib / 1024.0, 1.0, manyCpuA, manyCpuB));
  rows.push_back(cpuRow("machine CPU per exchange of the flood, direct against through the engine", "µs", flood, 1e6,
                        setupCpuA, setupCpuB));
  if (!rowsOnly) std::printf("| what | median | spread | budget | pass/fail |\n|---|---|---|---|---|\n");
  for (const Row &r : rows)
    std::printf("| %s | %s | %s | %s | %s |\n", r.what.c_str(), r.median.c_str(), r.spread.c_str(),
                r.budget.c_str(), r.information ? "–" : r.pass ? "pass" : "fail");

  engine.terminate();
  engine.waitForFinished(5000);
  const bool ran = median(largeB) > 0 && median(manyB) > 0 && median(setupB) > 0;
  return ran ? 0 : 1;
}
