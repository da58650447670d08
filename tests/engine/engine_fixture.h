#pragma once

// Loopback helpers for tests that drive the real engine: a small HTTP server to fetch from, a SOCKS5 node
// (Debian's microsocks), and clients that go through the engine's inbound in each of its three ways.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace fixture {

// Port 0 lets the system pick a free port; the server closes on return, so another process may
// take the port before the caller binds it. Returns 0 when listening fails.
inline quint16 freePort() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  return s.serverPort();
}

// Tries a fresh direct connection about every 250 ms (a 200 ms connect wait plus a 50 ms pause)
// until one succeeds or timeoutMs has passed.
inline bool waitForPort(quint16 port, int timeoutMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    QTcpSocket s;
    // Bypasses any application proxy so the probe reaches the port itself.
    s.setProxy(QNetworkProxy::NoProxy);
    s.connectToHost(QHostAddress::LocalHost, port);
    if (s.waitForConnected(200)) return true;
    // qWait keeps the event loop turning between attempts.
    QTest::qWait(50);
  }
  return false;
}

// GET /bytes/N answers N bytes; any other path answers the text set for it, or 404. Records every path.
class HttpServer : public QObject {
 public:
  HttpServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
      // Drains every pending connection; each socket is a child of the server object and deletes
      // itself on disconnect.
      while (QTcpSocket *s = m_server.nextPendingConnection()) {
        s->setParent(this);
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // Appends to a per-socket buffer until the header's blank line arrives; a request body
          // is never read.
          QByteArray buffer = s->property("buffer").toByteArray() + s->readAll();
          s->setProperty("buffer", buffer);
          if (!buffer.contains("\r\n\r\n")) return;
          // Once the header is in, further reads are ignored: one request per connection.
          QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
          // The path is the second space-separated token of the request line, so "GET /bytes/10
          // HTTP/1.1" gives /bytes/10.
          const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
          paths << QString::fromLatin1(path);
          QByteArray body;
          QByteArray status = "200 OK";
          // /bytes/N answers N 'x' bytes; if what follows /bytes/ is not a number, toInt gives 0
          // and the answer is an empty 200.
          if (path.startsWith("/bytes/"))
            body = QByteArray(path.mid(7).toInt(), 'x');
          else if (texts.contains(QString::fromLatin1(path)))
            body = texts.value(QString::fromLatin1(path));
          else
            status = "404 Not Found";
          // Content-Length plus Connection: close, then the server closes, so a client reading to
          // the end sees the whole answer.
          s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
      }
    });
    // Listens on a system-chosen port, which port() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
  }
  quint16 port() const { return m_server.serverPort(); }
  QString url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
  }

  // Every requested path in arrival order, 404s included.
  QStringList paths;
  // Body per path for anything outside /bytes/; tests fill it before fetching.
  QHash<QString, QByteArray> texts;

 private:
  QTcpServer m_server;
};

// A SOCKS5 node on loopback, optionally with a user name and password.
class SocksNode {
 public:
  explicit SocksNode(const QString &user = {}, const QString &password = {}) {
    m_port = freePort();
    QStringList args{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                     QString::number(m_port)};
    if (!user.isEmpty()) args << QStringLiteral("-u") << user << QStringLiteral("-P") << password;
    m_process.setProgram(QStringLiteral("microsocks"));
    m_process.setArguments(args);
    // Discards microsocks' stdout and forwards its stderr to the test's.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    // Started means the process launched within 5 s and its port then accepted a connection.
    m_started = m_process.waitForStarted(5000) && waitForPort(m_port);
  }
  ~SocksNode() { stop(); }
  // Terminates, kills after 3 s, then waits up to 1 s more; on a node that has already stopped it
  // returns at once, so the destructor can call it after the test has.
  void stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) m_process.kill();
    m_process.waitForFinished(1000);
  }
  bool started() const { return m_started; }
  quint16 port() const { return m_port; }
  // A socks outbound on this node's port with version 5; username and password are added only when
  // user is non-empty.
  QString outbound(const QString &user = {}, const QString &password = {}) const {
    QString text =
        QStringLiteral(
            R"({"type":"socks","tag":"out_proxy","server":"127.0.0.1","server_port":%1,"version":"5")")
            .arg(m_port);
    if (!user.isEmpty()) text += QStringLiteral(R"(,"username":"%1","password":"%2")").arg(user, password);
    return text + QLatin1Char('}');
  }

 private:
  QProcess m_process;
  quint16 m_port = 0;
  bool m_started = false;
};

// An HTTP proxy node that only tunnels (CONNECT), with an optional user name and password.
class ConnectProxy : public QObject {
 public:
  // m_expected is the Proxy-Authorization value to demand: empty with no user, otherwise Basic
  // plus the base64 of user:password, so user a with password b gives "Basic YTpi".
  explicit ConnectProxy(const QString &user = {}, const QString &password = {})
      : m_expected(user.isEmpty() ? QByteArray()
                                  : "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()) {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setParent(this);
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
          QByteArray buffer = client->property("buffer").toByteArray() + client->readAll();
          client->setProperty("buffer", buffer);
          // Waits for the full header, then stops this handler; after the tunnel is set up, data
          // is relayed by the handlers connected below.
          const qsizetype end = buffer.indexOf("\r\n\r\n");
          if (end < 0) return;
          QObject::disconnect(client, &QTcpSocket::readyRead, nullptr, nullptr);
          const QList<QByteArray> lines = buffer.left(end).split('\n');
          const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
          QByteArray authorization;
          for (const QByteArray &l : lines) {
            // Header names match case-insensitively, and mid(20) skips the 20 characters of
            // "proxy-authorization:".
            if (l.toLower().startsWith("proxy-authorization:")) authorization = l.mid(20).trimmed();
          }
          // Anything other than CONNECT, or a credential that differs from m_expected, gets 407
          // and is closed; with no user configured, a request must carry no Proxy-Authorization to
          // pass.
          if (request.value(0) != "CONNECT" || authorization != m_expected) {
            client->write("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n");
            client->disconnectFromHost();
            return;
          }
          const QByteArray target = request.value(1);
          // The upstream socket is a child of the client socket, so it lives no longer than the
          // client does.
          auto *upstream = new QTcpSocket(client);
          upstream->setProxy(QNetworkProxy::NoProxy);
          // The client is told 200 and the two-way relay is wired only once upstream has
          // connected.
          QObject::connect(upstream, &QTcpSocket::connected, client, [client, upstream] {
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            QObject::connect(client, &QTcpSocket::readyRead, upstream,
                             [client, upstream] { upstream->write(client->readAll()); });
            QObject::connect(upstream, &QTcpSocket::readyRead, client,
                             [client, upstream] { client->write(upstream->readAll()); });
            // When upstream closes, its remaining bytes are flushed to the client before the
            // client is closed.
            QObject::connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
              client->write(upstream->readAll());
              client->disconnectFromHost();
            });
            QObject::connect(client, &QTcpSocket::disconnected, upstream,
                             [upstream] { upstream->disconnectFromHost(); });
          });
          // Counted when a CONNECT is accepted, before it is known whether the upstream connection
          // succeeds.
          ++tunnels;
          upstream->connectToHost(QString::fromLatin1(target.left(target.lastIndexOf(':'))),
                                  target.mid(target.lastIndexOf(':') + 1).toUShort());
        });
      }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
  }
  quint16 port() const { return m_server.serverPort(); }
  QString outbound(const QString &user = {}, const QString &password = {}) const {
    // The same shape as SocksNode's outbound, with type http.
    QString text = QStringLiteral(R"({"type":"http","tag":"out_proxy","server":"127.0.0.1","server_port":%1)")
                       .arg(port());
    if (!user.isEmpty()) text += QStringLiteral(R"(,"username":"%1","password":"%2")").arg(user, password);
    return text + QLatin1Char('}');
  }
  // Accepted CONNECT requests, so a test can tell whether traffic went through this node.
  int tunnels = 0;

 private:
  QByteArray m_expected;
  QTcpServer m_server;
};

// How fetch reaches the inbound: as a SOCKS5 proxy, as a plain HTTP proxy given an absolute URL,
// or through an HTTP CONNECT tunnel.
enum class Via { Socks5, HttpAbsolute, HttpConnect };

struct FetchResult {
  bool ok = false;  // a complete HTTP answer with status 200
  // Everything after the header's blank line.
  QByteArray body;
};

// Fetches url through the engine's inbound on proxyPort, the way a program configured for the proxy would.
inline FetchResult fetch(Via via, quint16 proxyPort, const QString &host, quint16 port, const QString &path) {
  FetchResult result;
  // QNetworkAccessManager sends the proxied GET with the full URL; the transfer gives up after 15
  // s of no data and the wait gives up after 20 s, leaving ok false.
  if (via == Via::HttpAbsolute) {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxyPort));
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:%2%3").arg(host).arg(port).arg(path)));
    request.setTransferTimeout(15000);
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 20000)) return result;
    result.ok = reply->error() == QNetworkReply::NoError &&
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    result.body = reply->readAll();
    return result;
  }
  // A raw socket: Qt speaks SOCKS5 for a SOCKS proxy and CONNECT for an HTTP proxy.
  QTcpSocket socket;
  // A raw socket takes the other two ways: Qt then does the SOCKS5 handshake or sends CONNECT
  // itself.
  QNetworkProxy proxy(via == Via::Socks5 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                      QStringLiteral("127.0.0.1"), proxyPort);
  // HostNameLookupCapability makes Qt pass the host name to the SOCKS5 proxy rather than resolve
  // it locally.
  if (via == Via::Socks5)
    proxy.setCapabilities(proxy.capabilities() | QNetworkProxy::HostNameLookupCapability);
  socket.setProxy(proxy);
  QByteArray received;
  bool closed = false;
  // The GET is written only once the proxied connection is up; Connection: close makes the server
  // end the connection, which ends the wait below.
  QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: " + host.toLatin1() +
                 "\r\nConnection: close\r\n\r\n");
  });
  QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
  QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [&] { closed = true; });
  // An error also ends the wait, keeping whatever had arrived.
  QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [&] { closed = true; });
  socket.connectToHost(host, port);
  (void)QTest::qWaitFor([&] { return closed; }, 20000);
  received += socket.readAll();
  // Without a blank line there is no complete answer. ok requires a status line starting "HTTP/1.1
  // 200", and the body is everything after the header, with no check against Content-Length.
  const qsizetype end = received.indexOf("\r\n\r\n");
  if (end < 0) return result;
  result.ok = received.startsWith("HTTP/1.1 200");
  result.body = received.mid(end + 4);
  return result;
}

// The inbound's port, from the line the engine logs once it listens.
inline quint16 inboundPort(const QString &logPath) {
  // Returns 0 when the log can't be opened or no line matches.
  QFile f(logPath);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QString text = QString::fromUtf8(f.readAll());
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral(R"(inbound/mixed\[[^\]]*\]: listening on 127\.0\.0\.1:(\d+))"))
          .globalMatch(text);
  quint16 port = 0;
  while (it.hasNext()) port = static_cast<quint16>(it.next().captured(1).toUInt());
  return port;
}

}  // namespace fixture
