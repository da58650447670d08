#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "destination.h"
#include "parse_result.h"

// The HTTP proxy handshake as bytes, without sockets: the request head a program sends to the inbound
// (CONNECT host:port, or a plain request with an absolute http:// address), the head forwarded for a plain
// request, and the engine's CONNECT exchange with an HTTP proxy node.
namespace http_proxy {

// A longer head is refused rather than buffered without end.
constexpr qsizetype kMaxHead = 64 * 1024;

enum class Status {
  BadRequest = 400,
  Forbidden = 403,
  BadGateway = 502,
};

enum class RequestKind {
  Connect,  // a tunnel: the program speaks to the destination itself once answered
  Forward,  // one plain request, forwarded with a rewritten head
};

struct Request {
  RequestKind kind = RequestKind::Connect;
  Destination destination;
  QByteArray forwardHead;  // Forward: the head to send to the destination, ending in an empty line
};

template <typename Value>
using Result = ParseResult<Value, Status>;

// Inbound: the program's request head. Parsed consumes the head with its closing empty line; what follows
// is the program's own data (a request body, or the start of the tunnelled stream).
Result<Request> parseRequestHead(QByteArrayView in);
// A complete answer with no body, for a request the engine refuses or cannot carry.
QByteArray answer(Status status);
QByteArray connectEstablished();

// Outbound: the engine's CONNECT to an HTTP proxy node, with Basic credentials when a user name is set.
QByteArray connectRequest(const Destination &destination, const QString &user, const QString &password);
// The node's answer head; Parsed carries the status code as written ("200" when the tunnel is open).
Result<QByteArray> parseConnectAnswer(QByteArrayView in);

}  // namespace http_proxy
