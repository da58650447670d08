/*
 * Encodes and decodes the SOCKS5 handshake messages and the UDP relay datagrams as plain byte
 * arrays. Each parser returns needMore while its bytes are incomplete, malformed with the Reply
 * code to answer, or parsed with the value and the number of bytes it consumed, so a caller can
 * drop exactly that many and parse the next message. Requests, replies and datagrams share
 * readAddress for their address field; it asks addressLength how far the field reaches before
 * reading any of it, and encodeAddress writes the same layout back.
 */
#include "socks5_codec.h"

#include <QtEndian>
#include <initializer_list>

namespace socks5 {
namespace {

// Unsigned, so bytes above 0x7F neither compare nor shift as negative values.
quint8 byteAt(QByteArrayView in, qsizetype i) { return static_cast<quint8>(in.at(i)); }

QByteArray bytes(std::initializer_list<quint8> values) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(values.size()));
  for (const quint8 v : values) out += char(v);
  return out;
}

// Only the three declared values match the switch; any other byte, such as 0x02, falls through to
// false.
bool isAddressType(quint8 value) {
  switch (static_cast<AddressType>(value)) {
    case AddressType::IPv4:
    case AddressType::Domain:
    case AddressType::IPv6:
      return true;
  }
  return false;
}

// Same rule as isAddressType: 0x04 and above, and 0x00, are not commands.
bool isCommand(quint8 value) {
  switch (static_cast<Command>(value)) {
    case Command::Connect:
    case Command::Bind:
    case Command::UdpAssociate:
      return true;
  }
  return false;
}

// An address as requests and replies carry it, starting at its type byte.
Result<Destination> readAddress(QByteArrayView in) {
  // Worked example for a name: 03 03 'a' '.' 'b' 01 BB has addressLength 1+3+2 = 6, so seven bytes
  // are needed and the result is a.b:443 with 7 consumed.
  if (in.size() < 1) return Result<Destination>::needMore();
  const quint8 typeByte = byteAt(in, 0);
  if (!isAddressType(typeByte))
    return Result<Destination>::malformed(Reply::AddressTypeNotSupported,
                                          QStringLiteral("unknown address type %1").arg(typeByte));
  const auto type = static_cast<AddressType>(typeByte);
  const qsizetype length = addressLength(type, in.sliced(1));
  // A length of -1 means the name's length byte has not arrived yet, which is waited for like any
  // short input.
  if (length < 0 || in.size() < 1 + length) return Result<Destination>::needMore();
  const QByteArrayView field = in.sliced(1, length);
  // All three layouts end in a big-endian port, so it is read before the type is looked at: 1F 90
  // gives 8080.
  const auto port = static_cast<quint16>((byteAt(field, length - 2) << 8) | byteAt(field, length - 1));
  Destination destination;
  switch (type) {
    case AddressType::IPv4:
      // The first four bytes of the field are the address in network order.
      destination.address = QHostAddress(qFromBigEndian<quint32>(field.data()));
      destination.port = port;
      break;
    case AddressType::IPv6:
      destination.address = QHostAddress(reinterpret_cast<const quint8 *>(field.data()));
      destination.port = port;
      break;
    case AddressType::Domain:
      // The name is sliced by its own length byte, which keeps the two port bytes out of it.
      destination = Destination::fromHost(QString::fromLatin1(field.sliced(1, byteAt(field, 0))), port);
      break;
  }
  // Consumed counts the type byte as well as the field.
  return Result<Destination>::parsed(destination, 1 + length);
}

}  // namespace

// Any value outside the three declared types gives -1, as does a name whose length byte is
// missing.
qsizetype addressLength(AddressType type, QByteArrayView afterType) {
  constexpr qsizetype kPort = 2;
  switch (type) {
    case AddressType::IPv4:
      return 4 + kPort;
    case AddressType::IPv6:
      return 16 + kPort;
    case AddressType::Domain:
      if (afterType.isEmpty()) return -1;
      // A zero length byte gives 3 (length byte and port only); readAddress then yields an empty
      // name, which parseRequest refuses.
      return 1 + byteAt(afterType, 0) + kPort;
  }
  return -1;
}

// Worked example: 05 02 00 02 gives the methods NoAuthentication and UserPassword, consuming 4
// bytes; a count of 0 gives an empty list after 2 bytes.
Result<Greeting> parseGreeting(QByteArrayView in) {
  // VER NMETHODS METHODS...
  if (in.size() < 2) return Result<Greeting>::needMore();
  if (byteAt(in, 0) != quint8(Version::Socks5))
    return Result<Greeting>::malformed(Reply::GeneralFailure, QStringLiteral("not SOCKS version 5"));
  const qsizetype count = byteAt(in, 1);
  if (in.size() < 2 + count) return Result<Greeting>::needMore();
  Greeting greeting;
  // Method bytes are kept as cast, unknown ones included, so chooseMethod sees exactly what was
  // offered.
  for (qsizetype i = 0; i < count; ++i) greeting.methods << static_cast<Method>(byteAt(in, 2 + i));
  return Result<Greeting>::parsed(greeting, 2 + count);
}

// A greeting that offers only UserPassword, or nothing at all, gets NoAcceptable.
Method chooseMethod(const Greeting &greeting) {
  return greeting.methods.contains(Method::NoAuthentication) ? Method::NoAuthentication
                                                             : Method::NoAcceptable;
}

QByteArray methodChoice(Method method) { return bytes({quint8(Version::Socks5), quint8(method)}); }

// The reserved byte at index 2 is not checked; a needMore or malformed result from the address is
// passed on unchanged.
Result<Request> parseRequest(QByteArrayView in) {
  // VER CMD RSV, then the address
  if (in.size() < 3) return Result<Request>::needMore();
  if (byteAt(in, 0) != quint8(Version::Socks5))
    return Result<Request>::malformed(Reply::GeneralFailure, QStringLiteral("not SOCKS version 5"));
  const quint8 command = byteAt(in, 1);
  if (!isCommand(command))
    return Result<Request>::malformed(Reply::CommandNotSupported,
                                      QStringLiteral("unknown command %1").arg(command));
  const Result<Destination> address = readAddress(in.sliced(3));
  if (address.status != ParseStatus::Parsed) return address.as<Request>();
  // An empty name names no host: the answer is the one for a name that does not resolve. Left to the dialler
  // it would become the unspecified address, which reaches the machine that makes the connection.
  if (address.value.domain.isEmpty() && address.value.address.isNull())
    return Result<Request>::malformed(Reply::HostUnreachable, QStringLiteral("empty host name"));
  // A name goes on to the node as it is (in a SOCKS5 request or an HTTP CONNECT line): only a host name.
  if (!address.value.domain.isEmpty() && !Destination::isValidName(address.value.domain))
    return Result<Request>::malformed(Reply::HostUnreachable, QStringLiteral("not a host name"));
  // Nothing listens on port 0; a CONNECT there could only fail later and less clearly.
  if (command == quint8(Command::Connect) && address.value.port == 0)
    return Result<Request>::malformed(Reply::ConnectionRefused, QStringLiteral("port 0"));
  // A CONNECT to an IPv4 address is 3 + 1 + 6 = 10 bytes.
  return Result<Request>::parsed(Request{static_cast<Command>(command), address.value}, 3 + address.consumed);
}

QByteArray reply(Reply code) {
  // Ten fixed bytes: version, code, reserved, the IPv4 type, four zero address bytes and two zero
  // port bytes.
  return bytes({quint8(Version::Socks5), quint8(code), 0x00, quint8(AddressType::IPv4), 0, 0, 0, 0, 0, 0});
}

QByteArray reply(Reply code, const Destination &bound) {
  // A bound destination that names nothing falls back to the all-zero form.
  if (bound.domain.isEmpty() && bound.address.isNull()) return reply(code);
  return bytes({quint8(Version::Socks5), quint8(code), 0x00}) + encodeAddress(bound);
}

QByteArray greeting(bool withPassword) {
  // NoAuthentication is always offered, and offered first; UserPassword is added only on request.
  if (withPassword)
    return bytes(
        {quint8(Version::Socks5), 2, quint8(Method::NoAuthentication), quint8(Method::UserPassword)});
  return bytes({quint8(Version::Socks5), 1, quint8(Method::NoAuthentication)});
}

Result<Method> parseMethodChoice(QByteArrayView in) {
  // VER METHOD
  if (in.size() < 2) return Result<Method>::needMore();
  if (byteAt(in, 0) != quint8(Version::Socks5))
    return Result<Method>::malformed(Reply::GeneralFailure, QStringLiteral("not a SOCKS5 answer"));
  // The method byte is not validated here: NoAcceptable or an unknown method is left to the
  // caller.
  return Result<Method>::parsed(static_cast<Method>(byteAt(in, 1)), 2);
}

QByteArray passwordRequest(const QString &user, const QString &password) {
  // After the cut each length fits in the single byte that precedes the field.
  const QByteArray u = user.toUtf8().left(255);
  const QByteArray p = password.toUtf8().left(255);
  QByteArray out;
  out += char(PasswordVersion::V1);
  out += char(u.size());
  out += u;
  out += char(p.size());
  out += p;
  return out;
}

Result<bool> parsePasswordStatus(QByteArrayView in) {
  // VER STATUS. The version byte is not checked: some servers answer this exchange with 5 instead of 1.
  if (in.size() < 2) return Result<bool>::needMore();
  // Only status 0 counts as accepted; every other value parses as false.
  return Result<bool>::parsed(byteAt(in, 1) == 0x00, 2);
}

QByteArray connectRequest(const Destination &destination) {
  return bytes({quint8(Version::Socks5), quint8(Command::Connect), 0x00}) + encodeAddress(destination);
}

// The bound address is dropped, but it must still arrive whole, and consumed includes it.
Result<Reply> parseReply(QByteArrayView in) {
  const Result<BoundReply> r = parseBoundReply(in);
  if (r.status != ParseStatus::Parsed) return r.as<Reply>();
  return Result<Reply>::parsed(r.value.code, r.consumed);
}

Result<BoundReply> parseBoundReply(QByteArrayView in) {
  // VER REP RSV, then the bound address
  if (in.size() < 3) return Result<BoundReply>::needMore();
  if (byteAt(in, 0) != quint8(Version::Socks5))
    return Result<BoundReply>::malformed(Reply::GeneralFailure, QStringLiteral("not a SOCKS5 reply"));
  const Result<Destination> address = readAddress(in.sliced(3));
  if (address.status != ParseStatus::Parsed) return address.as<BoundReply>();
  // The reply code byte is taken as it is, without a range check.
  return Result<BoundReply>::parsed(BoundReply{static_cast<Reply>(byteAt(in, 1)), address.value},
                                    3 + address.consumed);
}

QByteArray udpAssociateRequest(const Destination &from) {
  Destination where = from;
  // Only the address is filled in; the port stays as given, 0 when it is not known.
  if (where.domain.isEmpty() && where.address.isNull()) where.address = QHostAddress(QHostAddress::AnyIPv4);
  return bytes({quint8(Version::Socks5), quint8(Command::UdpAssociate), 0x00}) + encodeAddress(where);
}

Result<Datagram> parseDatagram(QByteArrayView in) {
  // RSV RSV FRAG, then the address, then the payload. The reserved bytes are not checked.
  if (in.size() < 4)
    return Result<Datagram>::malformed(Reply::GeneralFailure, QStringLiteral("datagram cut short"));
  if (byteAt(in, 2) != 0)
    return Result<Datagram>::malformed(Reply::GeneralFailure,
                                       QStringLiteral("fragment %1 (not supported)").arg(byteAt(in, 2)));
  const Result<Destination> address = readAddress(in.sliced(3));
  if (address.status == ParseStatus::Malformed) return address.as<Datagram>();
  // A datagram cannot grow, so a short address is refused rather than waited for.
  if (address.status == ParseStatus::NeedMore)
    return Result<Datagram>::malformed(Reply::GeneralFailure, QStringLiteral("datagram cut short"));
  const Destination &peer = address.value;
  if (peer.domain.isEmpty() && peer.address.isNull())
    return Result<Datagram>::malformed(Reply::HostUnreachable, QStringLiteral("empty host name"));
  if (!peer.domain.isEmpty() && !Destination::isValidName(peer.domain))
    return Result<Datagram>::malformed(Reply::HostUnreachable, QStringLiteral("not a host name"));
  if (peer.port == 0) return Result<Datagram>::malformed(Reply::ConnectionRefused, QStringLiteral("port 0"));
  const qsizetype header = 3 + address.consumed;
  // Everything after the header is payload, which may be empty; consumed is the whole datagram.
  return Result<Datagram>::parsed(Datagram{peer, in.sliced(header).toByteArray()}, in.size());
}

// Three zero bytes: both reserved bytes and FRAG 0.
QByteArray datagramHeader(const Destination &peer) { return QByteArray(3, '\0') + encodeAddress(peer); }

QByteArray encodeDatagram(const Destination &peer, QByteArrayView payload) {
  QByteArray out = datagramHeader(peer);
  out.append(payload);
  return out;
}

QByteArray encodeAddress(const Destination &destination) {
  QByteArray out;
  // A name wins over an address when both are set.
  if (!destination.domain.isEmpty()) {
    const QByteArray name = destination.domain.toLatin1();
    out += char(AddressType::Domain);
    out += char(name.size());
    out += name;
  } else if (destination.address.protocol() == QAbstractSocket::IPv4Protocol) {
    out += char(AddressType::IPv4);
    const quint32 v4 = destination.address.toIPv4Address();
    out += char(v4 >> 24);
    out += char(v4 >> 16);
    out += char(v4 >> 8);
    out += char(v4);
  } else {
    out += char(AddressType::IPv6);
    const Q_IPV6ADDR v6 = destination.address.toIPv6Address();
    out += QByteArray(reinterpret_cast<const char *>(v6.c), 16);
  }
  // Port high byte first: 443 goes as 01 BB.
  out += char(destination.port >> 8);
  out += char(destination.port & 0xff);
  return out;
}

}  // namespace socks5
