// Throughput of the engine's inbound against the same transfer straight over loopback:
//   1. one large transfer, 2. 100 connections at once. Reports each as MiB/s and the engine/direct ratio.
// Usage: engine_bench [--large-mib N] [--each-mib N] [--connections N] [--rounds N]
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
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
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

// A source: each connection sends 8 bytes of length and gets that many bytes back.
class Source {
 public:
  Source() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_fd, 512);
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] {
      while (true) {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0) return;
        std::thread([c] {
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
        }).detach();
      }
    });
  }
  ~Source() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    m_thread.join();
  }
  quint16 port() const { return m_port; }

 private:
  int m_fd = -1;
  quint16 m_port = 0;
  std::thread m_thread;
};

// One download of size bytes; through a SOCKS5 proxy when proxyPort is set.
bool download(quint16 sourcePort, quint16 proxyPort, quint64 size) {
  const int fd = connectTo(proxyPort ? proxyPort : sourcePort);
  if (fd < 0) return false;
  bool ok = true;
  if (proxyPort) {
    char reply[10];
    const unsigned char greeting[] = {5, 1, 0};
    unsigned char request[] = {5, 1, 0, 1, 127, 0, 0, 1, 0, 0};
    request[8] = static_cast<unsigned char>(sourcePort >> 8);
    request[9] = static_cast<unsigned char>(sourcePort & 0xff);
    ok = ::write(fd, greeting, sizeof greeting) == sizeof greeting && readExactly(fd, reply, 2) &&
         reply[1] == 0 && ::write(fd, request, sizeof request) == sizeof request &&
         readExactly(fd, reply, 10) && reply[1] == 0;
  }
  if (!ok) std::fprintf(stderr, "handshake failed\n");
  if (ok) ok = ::write(fd, &size, sizeof size) == sizeof size;
  std::vector<char> buffer(256 * 1024);
  quint64 received = 0;
  while (ok && received < size) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0) break;
    received += static_cast<quint64>(got);
  }
  ::close(fd);
  return ok && received == size;
}

// MiB/s of `connections` simultaneous downloads of eachBytes, the best of `rounds`.
double measure(quint16 sourcePort, quint16 proxyPort, int connections, quint64 eachBytes, int rounds) {
  double best = 0;
  for (int r = 0; r < rounds; ++r) {
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i)
      threads.emplace_back([&] {
        if (!download(sourcePort, proxyPort, eachBytes)) ++failures;
      });
    for (auto &t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failures > 0) {
      std::fprintf(stderr, "%d transfers failed\n", failures.load());
      return 0;
    }
    best = std::max(best, static_cast<double>(eachBytes) * connections / (1024.0 * 1024.0) / seconds);
  }
  return best;
}

void writeFile(const QString &path, const QString &text) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text.toUtf8());
}
}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  int largeMib = 1024, eachMib = 8, connections = 100, rounds = 3;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--large-mib"))
      largeMib = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--each-mib"))
      eachMib = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--connections"))
      connections = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--rounds"))
      rounds = args[i + 1].toInt();
  }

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
  engine.start(QStringLiteral(BREVANE_ENGINE_PATH),
               {QStringLiteral("-S"), QString::fromLatin1(deployment::kEnginePassphrase),
                QStringLiteral("run"), QStringLiteral("-C"), dir.path()});
  quint16 inbound = 0;
  for (int i = 0; i < 100 && inbound == 0; ++i) {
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

  Source source;
  const quint64 mib = 1024ull * 1024ull;
  std::printf("large transfer: %d MiB, %d connections x %d MiB, best of %d rounds, %u cores\n", largeMib,
              connections, eachMib, rounds, std::thread::hardware_concurrency());
  const double largeDirect = measure(source.port(), 0, 1, largeMib * mib, rounds);
  const double largeEngine = measure(source.port(), inbound, 1, largeMib * mib, rounds);
  const double manyDirect = measure(source.port(), 0, connections, eachMib * mib, rounds);
  const double manyEngine = measure(source.port(), inbound, connections, eachMib * mib, rounds);
  std::printf("| case | direct MiB/s | engine MiB/s | engine / direct |\n|---|---|---|---|\n");
  std::printf("| one large transfer | %.0f | %.0f | %.2f |\n", largeDirect, largeEngine,
              largeDirect > 0 ? largeEngine / largeDirect : 0);
  std::printf("| %d concurrent connections | %.0f | %.0f | %.2f |\n", connections, manyDirect, manyEngine,
              manyDirect > 0 ? manyEngine / manyDirect : 0);

  engine.terminate();
  engine.waitForFinished(5000);
  return largeEngine > 0 && manyEngine > 0 ? 0 : 1;
}
