#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include "destination.h"
#include "parse_result.h"

// The SOCKS5 handshake as bytes, without sockets: the inbound side (a program greets the engine and asks
// for a destination) and the outbound side (the engine greets a SOCKS5 node). Every parser looks at the
// bytes received so far, checks a length before each read and never reads past what it was given.
namespace socks5 {

enum class Version : quint8 { Socks5 = 0x05 };

// The user name/password exchange carries a version of its own.
enum class PasswordVersion : quint8 { V1 = 0x01 };

enum class Method : quint8 {
  NoAuthentication = 0x00,
  UserPassword = 0x02,
  NoAcceptable = 0xFF,  // the server's answer when it takes none of the offered methods
};

enum class Command : quint8 { Connect = 0x01, Bind = 0x02, UdpAssociate = 0x03 };

enum class AddressType : quint8 { IPv4 = 0x01, Domain = 0x03, IPv6 = 0x04 };

enum class Reply : quint8 {
  Succeeded = 0x00,
  GeneralFailure = 0x01,
  NotAllowed = 0x02,
  NetworkUnreachable = 0x03,
  HostUnreachable = 0x04,
  ConnectionRefused = 0x05,
  TtlExpired = 0x06,
  CommandNotSupported = 0x07,
  AddressTypeNotSupported = 0x08,
};

struct Greeting {
  QList<Method> methods;  // as offered, unknown values included
};

struct Request {
  Command command = Command::Connect;
  Destination destination;
};

// A node's answer to a request with the address it names: for UDP ASSOCIATE, where its relay listens.
struct BoundReply {
  Reply code = Reply::GeneralFailure;
  Destination bound;
};

// One UDP datagram as a SOCKS5 relay carries it: RSV RSV FRAG, the address, then the payload. `peer` is where
// it goes (from the client) or where it came from (to the client).
struct Datagram {
  Destination peer;
  QByteArray payload;
};

template <typename Value>
using Result = ParseResult<Value, Reply>;

// How many bytes follow the address type byte for an address of that type, port included. A name carries
// its own length in its first byte, so for a name `afterType` must hold that byte: -1 while it does not.
// Requests and replies lay out their addresses the same way; both parsers use this rule.
qsizetype addressLength(AddressType type, QByteArrayView afterType);

// Inbound: the program's side of the handshake.
Result<Greeting> parseGreeting(QByteArrayView in);
// The engine offers no authentication of its own: the inbound is on loopback.
Method chooseMethod(const Greeting &greeting);
QByteArray methodChoice(Method method);
Result<Request> parseRequest(QByteArrayView in);
// The answer to a request. The bound address is not known to the program's use, so it is 0.0.0.0:0.
QByteArray reply(Reply code);
// The answer with a bound address: UDP ASSOCIATE tells the program where the relay listens.
QByteArray reply(Reply code, const Destination &bound);

// Outbound: the engine's side of the handshake with a SOCKS5 node.
QByteArray greeting(bool withPassword);
Result<Method> parseMethodChoice(QByteArrayView in);
// Names and passwords longer than the field's 255 bytes are cut.
QByteArray passwordRequest(const QString &user, const QString &password);
// Parsed with true when the node accepted the user name and password.
Result<bool> parsePasswordStatus(QByteArrayView in);
QByteArray connectRequest(const Destination &destination);
// The node's answer to the CONNECT request; its code says whether the node reached the destination.
Result<Reply> parseReply(QByteArrayView in);
// The same with the bound address (the node's relay for UDP ASSOCIATE).
Result<BoundReply> parseBoundReply(QByteArrayView in);
// UDP ASSOCIATE: `from` is where the engine will send its datagrams from; 0.0.0.0:0 when not known.
QByteArray udpAssociateRequest(const Destination &from);

// UDP relay datagrams (both directions have the same layout). The engine never fragments; a datagram with
// FRAG other than 0 is refused ("malformed"), as is one cut short: a datagram arrives whole or not at all,
// so there is no "need more" here. A name that is not a host name, an empty name and port 0 are refused.
Result<Datagram> parseDatagram(QByteArrayView in);
QByteArray encodeDatagram(const Destination &peer, QByteArrayView payload);
// The header alone, for a caller that appends the payload itself.
QByteArray datagramHeader(const Destination &peer);

// A destination as it goes on the wire: type, address, port. Names go as names, so the node resolves them
// where the traffic leaves.
QByteArray encodeAddress(const Destination &destination);

}  // namespace socks5
