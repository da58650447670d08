#include "http_proxy_codec.h"

#include <QList>
#include <QUrl>
#include <algorithm>

namespace http_proxy {
namespace {

// Where the head ends: the offset of its closing empty line and that line's length with the line end
// before it. A bare LF ends a line as CRLF does (some programs write heads by hand); the forwarded head is
// always rebuilt with CRLF, so the destination never sees the difference.
struct HeadEnd {
  qsizetype offset = -1;
  qsizetype length = 0;
};

HeadEnd findHeadEnd(QByteArrayView in) {
  for (qsizetype lf = in.indexOf('\n'); lf >= 0; lf = in.indexOf('\n', lf + 1)) {
    qsizetype next = lf + 1;
    if (next < in.size() && in.at(next) == '\r') ++next;
    if (next < in.size() && in.at(next) == '\n') return {lf, next + 1 - lf};
  }
  return {};
}

// "host:port" with an IPv6 host in brackets.
bool splitHostPort(const QString &text, QString *host, quint16 *port) {
  const auto colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon <= 0) return false;
  QString h = text.left(colon);
  if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
  const QString digits = text.mid(colon + 1);
  if (digits.isEmpty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
    return false;
  const int p = digits.toInt();
  // A scope ("fe80::1%eth0") names an interface of the program's machine, not a destination.
  if (p < 1 || p > 65535 || h.isEmpty() || h.contains(QLatin1Char('%'))) return false;
  *host = h;
  *port = static_cast<quint16>(p);
  return true;
}

// Headers that speak to the proxy or to this one connection; the destination never sees them.
bool isHopHeader(const QByteArray &name) {
  return name == "proxy-connection" || name == "proxy-authorization" || name == "connection" ||
         name == "keep-alive";
}

Result<Request> badRequest(const QString &reason) {
  return Result<Request>::malformed(Status::BadRequest, reason);
}

}  // namespace

Result<Request> parseRequestHead(QByteArrayView in) {
  const HeadEnd end = findHeadEnd(in);
  if (end.offset > kMaxHead || (end.offset < 0 && in.size() > kMaxHead))
    return badRequest(QStringLiteral("request head too large"));
  if (end.offset < 0) return Result<Request>::needMore();
  // A carriage return only ends a line, and no line holds a NUL: the head is forwarded line by line, and a
  // destination that read a stray CR as a line end would see headers (or a request) the engine did not.
  const QByteArrayView raw = in.first(end.offset + 1);
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw.at(i) == '\0') return badRequest(QStringLiteral("NUL in the request head"));
    if (raw.at(i) == '\r' && (i + 1 >= raw.size() || raw.at(i + 1) != '\n'))
      return badRequest(QStringLiteral("carriage return inside a line"));
  }
  QList<QByteArray> lines = in.first(end.offset).toByteArray().split('\n');
  for (QByteArray &line : lines) line = line.trimmed();
  const QList<QByteArray> requestLine = lines.value(0).split(' ');
  if (requestLine.size() != 3) return badRequest(QStringLiteral("malformed request line"));
  const QByteArray &method = requestLine.at(0);
  const QByteArray &version = requestLine.at(2);
  if (!version.startsWith("HTTP/")) return badRequest(QStringLiteral("not an HTTP version"));
  // A blank line of spaces would end the forwarded head early; a line without a name is no header.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines.at(i).indexOf(':') <= 0) return badRequest(QStringLiteral("malformed header line"));
  }

  Request request;
  const qsizetype consumed = end.offset + end.length;
  if (method == "CONNECT") {
    QString host;
    quint16 port = 0;
    if (!splitHostPort(QString::fromLatin1(requestLine.at(1)), &host, &port))
      return badRequest(QStringLiteral("bad CONNECT target"));
    request.kind = RequestKind::Connect;
    request.destination = Destination::fromHost(host, port);
    if (!request.destination.domain.isEmpty() && !Destination::isValidName(request.destination.domain))
      return badRequest(QStringLiteral("bad CONNECT host"));
    return Result<Request>::parsed(request, consumed);
  }

  const QUrl url(QString::fromLatin1(requestLine.at(1)), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
    return badRequest(QStringLiteral("not an absolute http address"));
  const int port = url.port(80);
  if (port < 1) return badRequest(QStringLiteral("bad port in the address"));
  QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
  if (path.isEmpty()) path = "/";
  if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  // One request per connection: the next one may go to another host and so to another outbound.
  QByteArray head = method + ' ' + path + ' ' + version + "\r\n";
  bool hasHost = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray &line = lines.at(i);
    const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
    if (isHopHeader(name)) continue;
    if (name == "host") hasHost = true;
    head += line + "\r\n";
  }
  if (!hasHost) head += "Host: " + url.authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
  head += "Connection: close\r\n\r\n";
  request.kind = RequestKind::Forward;
  // The host as it goes on the wire: an international name in its ASCII form.
  request.destination = Destination::fromHost(url.host(QUrl::FullyEncoded), static_cast<quint16>(port));
  if (!request.destination.domain.isEmpty() && !Destination::isValidName(request.destination.domain))
    return badRequest(QStringLiteral("bad host in the address"));
  request.forwardHead = head;
  return Result<Request>::parsed(request, consumed);
}

QByteArray answer(Status status) {
  QByteArray line;
  switch (status) {
    case Status::BadRequest:
      line = "400 Bad Request";
      break;
    case Status::Forbidden:
      line = "403 Forbidden";
      break;
    case Status::BadGateway:
      line = "502 Bad Gateway";
      break;
  }
  return "HTTP/1.1 " + line + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray connectEstablished() { return "HTTP/1.1 200 Connection established\r\n\r\n"; }

QByteArray connectRequest(const Destination &destination, const QString &user, const QString &password) {
  const QByteArray authority = destination.authority().toLatin1();
  QByteArray request = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
  if (!user.isEmpty())
    request +=
        "Proxy-Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64() + "\r\n";
  return request + "\r\n";
}

Result<QByteArray> parseConnectAnswer(QByteArrayView in) {
  const HeadEnd end = findHeadEnd(in);
  if (end.offset < 0) {
    if (in.size() > kMaxHead)
      return Result<QByteArray>::malformed(Status::BadGateway, QStringLiteral("proxy answer too large"));
    return Result<QByteArray>::needMore();
  }
  const QByteArray statusLine = in.first(in.indexOf('\n')).toByteArray().trimmed();
  const QList<QByteArray> words = statusLine.split(' ');
  return Result<QByteArray>::parsed(words.value(1), end.offset + end.length);
}

}  // namespace http_proxy
