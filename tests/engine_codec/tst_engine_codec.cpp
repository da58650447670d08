/*
 * Data-driven QtTest checks for the engine's SOCKS5 and HTTP proxy codecs and for CIDR matching,
 * run without an application object. Each test slot is paired with a `_data` slot that adds named
 * rows; QtTest runs the body once per row, and QFETCH pulls that row's columns. Parsers are
 * checked on three things: their status, the bytes they consume, and the value they return.
 * Encoders are checked either byte for byte or by feeding their output back through the matching
 * parser. Rows expected to be Malformed check the protocol answer and a non-empty reason, not the
 * consumed count. Stream parsers must report NeedMore on every prefix of a message, while the
 * datagram parser refuses any short input outright.
 */
#include <QtTest>

#include "engine_config.h"
#include "http_proxy_codec.h"
#include "socks5_codec.h"

namespace {

// Turns hex text into raw bytes so wire messages can be written compactly; QByteArray::fromHex
// skips characters that are not hex digits.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// A name of `length` bytes as a SOCKS5 domain field: its length byte, then the name.
QByteArray domainField(const QByteArray &name) { return char(name.size()) + name; }

// Selects which codec `statusOf` calls, so one table of rows can drive the prefix test across all
// seven parsers.
enum class Parser { Greeting, Request, Reply, MethodChoice, PasswordStatus, HttpHead, ConnectAnswer };

// Runs the chosen parser and keeps only its status, which is all the prefix test compares. The
// final return covers an enum value outside the listed cases.
ParseStatus statusOf(Parser parser, QByteArrayView in) {
  switch (parser) {
    case Parser::Greeting:
      return socks5::parseGreeting(in).status;
    case Parser::Request:
      return socks5::parseRequest(in).status;
    case Parser::Reply:
      return socks5::parseReply(in).status;
    case Parser::MethodChoice:
      return socks5::parseMethodChoice(in).status;
    case Parser::PasswordStatus:
      return socks5::parsePasswordStatus(in).status;
    case Parser::HttpHead:
      return http_proxy::parseRequestHead(in).status;
    case Parser::ConnectAnswer:
      return http_proxy::parseConnectAnswer(in).status;
  }
  return ParseStatus::Malformed;
}

}  // namespace

// Each private slot is a test function; a slot named with a `_data` suffix supplies the rows for
// the slot of the same name.
class TstEngineCodec : public QObject {
  Q_OBJECT
 private slots:
  // A handshake may arrive a byte at a time: every proper prefix of a message must ask for more and never
  // read past its end; the whole message must parse and consume exactly itself.
  void truncatedAtEveryLength_data() {
    QTest::addColumn<Parser>("parser");
    QTest::addColumn<QByteArray>("message");
    // Version 5, two methods, then methods 00 and 02: four bytes in all.
    QTest::newRow("greeting") << Parser::Greeting << hex("05020002");
    // Version, command, reserved byte, type 1, four address bytes and a two-byte port: 4 + 4 + 2 =
    // 10 bytes.
    QTest::newRow("request, IPv4") << Parser::Request << hex("050100017f0000010050");
    // Type 4 carries sixteen address bytes, so the whole request is 4 + 16 + 2 = 22 bytes.
    QTest::newRow("request, IPv6") << Parser::Request << hex("05010004000000000000000000000000000000010050");
    // Type 3 is followed by a length byte and the name, so each prefix that stops inside the name
    // must still ask for more.
    QTest::newRow("request, name") << Parser::Request
                                   << hex("05010003") + domainField("example.test") + hex("01bb");
    QTest::newRow("reply, IPv4") << Parser::Reply << hex("050000017f0000010050");
    QTest::newRow("reply, name") << Parser::Reply << hex("05000003") + domainField("node.test") + hex("0438");
    // The two-byte answer a node gives to a greeting: the version, then the method it picked.
    QTest::newRow("method choice") << Parser::MethodChoice << hex("0502");
    // The two-byte username/password status: a version byte of 1, then the status.
    QTest::newRow("password status") << Parser::PasswordStatus << hex("0100");
    QTest::newRow("CONNECT head")
        << Parser::HttpHead
        << QByteArray("CONNECT example.test:443 HTTP/1.1\r\nHost: example.test:443\r\n\r\n");
    QTest::newRow("absolute GET head")
        << Parser::HttpHead << QByteArray("GET http://example.test/ HTTP/1.1\r\nAccept: */*\r\n\r\n");
    // Bare LF line ends must also be recognised as the end of the head, and only at the second LF.
    QTest::newRow("head with bare line feeds")
        << Parser::HttpHead << QByteArray("GET http://example.test/ HTTP/1.1\nAccept: */*\n\n");
    // The node's answer to a CONNECT; its head ends at the blank line.
    QTest::newRow("CONNECT answer") << Parser::ConnectAnswer
                                    << QByteArray("HTTP/1.1 200 Connection established\r\n\r\n");
  }

  void truncatedAtEveryLength() {
    QFETCH(Parser, parser);
    QFETCH(QByteArray, message);
    // The loop runs n from 0 up to size - 1, so the empty prefix is included but the whole message
    // is not.
    for (qsizetype n = 0; n < message.size(); ++n) {
      // A copy of exactly n bytes, so a read past the end is a read outside the buffer.
      const QByteArray prefix(message.constData(), n);
      // The failure text names the prefix length, which pinpoints the byte at which the parser
      // stopped asking for more.
      QVERIFY2(statusOf(parser, prefix) == ParseStatus::NeedMore,
               qPrintable(QStringLiteral("at %1 bytes").arg(n)));
    }
    // The complete message must parse; the rows here carry nothing after the message.
    QCOMPARE(statusOf(parser, message), ParseStatus::Parsed);
  }

  // `afterType` holds the bytes that follow the address-type byte. `length` counts the address
  // plus its two-byte port, or is -1 when the count cannot yet be known.
  void addressLength_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("afterType");
    QTest::addColumn<qsizetype>("length");
    // Four address bytes plus a two-byte port give 6.
    QTest::newRow("IPv4: four bytes and the port")
        << int(socks5::AddressType::IPv4) << QByteArray() << qsizetype(6);
    // Sixteen address bytes plus the port give 18.
    QTest::newRow("IPv6: sixteen bytes and the port")
        << int(socks5::AddressType::IPv6) << QByteArray() << qsizetype(18);
    // With no bytes after the type, the name's length byte is missing, so no length can be given.
    QTest::newRow("name: its length byte is not here yet")
        << int(socks5::AddressType::Domain) << QByteArray() << qsizetype(-1);
    // Length byte 0x0c is 12, so 1 + 12 + 2 = 15.
    QTest::newRow("name of 12 bytes") << int(socks5::AddressType::Domain) << hex("0c") << qsizetype(15);
    // Length byte 0xff is 255, the largest a single byte allows, so 1 + 255 + 2 = 258.
    QTest::newRow("longest name") << int(socks5::AddressType::Domain) << hex("ff") << qsizetype(258);
  }

  void addressLength() {
    QFETCH(int, type);
    QFETCH(QByteArray, afterType);
    QFETCH(qsizetype, length);
    // The type is stored as an int in the row and cast back to the enum here.
    QCOMPARE(socks5::addressLength(static_cast<socks5::AddressType>(type), afterType), length);
  }

  void greeting_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<qsizetype>("consumed");
    QTest::addColumn<socks5::Method>("chosen");
    // Version 5, one method, method 00: three bytes consumed, and no authentication is chosen.
    QTest::newRow("no authentication")
        << hex("050100") << ParseStatus::Parsed << qsizetype(3) << socks5::Method::NoAuthentication;
    // Password is listed before no-authentication, yet no-authentication is still chosen, so the
    // order in which methods are listed does not decide the choice.
    QTest::newRow("both, password first")
        << hex("05020200") << ParseStatus::Parsed << qsizetype(4) << socks5::Method::NoAuthentication;
    // The inbound asks for no password, so a program that insists on one is turned away.
    QTest::newRow("password only") << hex("050102") << ParseStatus::Parsed << qsizetype(3)
                                   << socks5::Method::NoAcceptable;
    // A count of zero means only the two header bytes are read, and no method can be chosen.
    QTest::newRow("no methods at all")
        << hex("0500") << ParseStatus::Parsed << qsizetype(2) << socks5::Method::NoAcceptable;
    // Only the three greeting bytes are consumed; the request that follows stays in the buffer for
    // the next parse.
    QTest::newRow("request bytes behind it are left")
        << hex("050100050100") << ParseStatus::Parsed << qsizetype(3) << socks5::Method::NoAuthentication;
    // A version byte of 4 is refused outright rather than waited on.
    QTest::newRow("SOCKS4") << hex("040100") << ParseStatus::Malformed << qsizetype(0)
                            << socks5::Method::NoAcceptable;
  }

  void greeting() {
    QFETCH(QByteArray, bytes);
    QFETCH(ParseStatus, status);
    QFETCH(qsizetype, consumed);
    QFETCH(socks5::Method, chosen);
    const auto result = socks5::parseGreeting(bytes);
    QCOMPARE(result.status, status);
    // A Malformed row stops here, because its consumed count and value carry no meaning.
    if (status != ParseStatus::Parsed) return;
    QCOMPARE(result.consumed, consumed);
    // Runs the chooser on the parsed method list. The encoded answer must be the version byte 0x05
    // followed by the chosen method's own value.
    QCOMPARE(socks5::chooseMethod(result.value), chosen);
    QCOMPARE(socks5::methodChoice(chosen), QByteArray(1, 0x05) + char(chosen));
  }

  void request_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<qsizetype>("consumed");
    QTest::addColumn<socks5::Command>("command");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    // Only Malformed rows check this column; Parsed rows carry Succeeded as a placeholder.
    QTest::addColumn<socks5::Reply>("reply");  // for Malformed
    const auto ok = socks5::Reply::Succeeded;
    const auto connect = socks5::Command::Connect;
    // The port 0x0050 is 80, and the 10 bytes are 4 header bytes, 4 address bytes and 2 port
    // bytes.
    QTest::newRow("IPv4") << hex("050100017f0000010050") << ParseStatus::Parsed << qsizetype(10) << connect
                          << QString() << QStringLiteral("127.0.0.1") << 80 << ok;
    // The port 0x1f90 is 8080, over 4 + 16 + 2 = 22 bytes.
    QTest::newRow("IPv6") << hex("05010004000000000000000000000000000000011f90") << ParseStatus::Parsed
                          << qsizetype(22) << connect << QString() << QStringLiteral("::1") << 8080 << ok;
    // The name "Example.TEST" is 12 bytes, so 4 + 1 + 12 + 2 = 19 consumed; 0x01bb is port 443,
    // and the name comes back in lower case.
    QTest::newRow("name, kept in lower case")
        << hex("05010003") + domainField("Example.TEST") + hex("01bb") << ParseStatus::Parsed << qsizetype(19)
        << connect << QStringLiteral("example.test") << QString() << 443 << ok;
    // Address rules must see an address even when a program sends it as text.
    QTest::newRow("address written as a name")
        << hex("05010003") + domainField("127.0.0.1") + hex("0050") << ParseStatus::Parsed << qsizetype(16)
        << connect << QString() << QStringLiteral("127.0.0.1") << 80 << ok;
    // The trailing "GET" bytes are not consumed; they belong to the tunnel.
    QTest::newRow("early data behind the request is left")
        << hex("050100017f0000010050") + "GET" << ParseStatus::Parsed << qsizetype(10) << connect << QString()
        << QStringLiteral("127.0.0.1") << 80 << ok;
    // Command byte 2 parses as Bind; refusing it is left to the session, not the parser.
    QTest::newRow("BIND parses; the session refuses it")
        << hex("050200017f0000010050") << ParseStatus::Parsed << qsizetype(10) << socks5::Command::Bind
        << QString() << QStringLiteral("127.0.0.1") << 80 << ok;
    // Command byte 3 parses as UdpAssociate.
    QTest::newRow("UDP ASSOCIATE") << hex("050300017f0000010050") << ParseStatus::Parsed << qsizetype(10)
                                   << socks5::Command::UdpAssociate << QString()
                                   << QStringLiteral("127.0.0.1") << 80 << ok;
    // A wrong version byte is answered with GeneralFailure.
    QTest::newRow("SOCKS4 version byte")
        << hex("040100017f0000010050") << ParseStatus::Malformed << qsizetype(0) << connect << QString()
        << QString() << 0 << socks5::Reply::GeneralFailure;
    // A name length of 0 leaves 7 bytes in all. The empty name is refused with HostUnreachable,
    // not read as a zero-length host.
    QTest::newRow("empty name") << hex("05010003000050") << ParseStatus::Malformed << qsizetype(0) << connect
                                << QString() << QString() << 0 << socks5::Reply::HostUnreachable;
    // A name goes on to the node verbatim: inside an HTTP CONNECT line a line break would add headers.
    QTest::newRow("name with a line break")
        << hex("05010003") + domainField("a.test\r\nX: y") + hex("0050") << ParseStatus::Malformed
        << qsizetype(0) << connect << QString() << QString() << 0 << socks5::Reply::HostUnreachable;
    // A space inside a name is refused in the same way as a line break.
    QTest::newRow("name with a blank")
        << hex("05010003") + domainField("a test") + hex("0050") << ParseStatus::Malformed << qsizetype(0)
        << connect << QString() << QString() << 0 << socks5::Reply::HostUnreachable;
    // The '%' scope suffix makes the text neither a plain address nor a valid name, so it is
    // refused.
    QTest::newRow("address with an interface scope written as a name")
        << hex("05010003") + domainField("fe80::1%eth0") + hex("0050") << ParseStatus::Malformed
        << qsizetype(0) << connect << QString() << QString() << 0 << socks5::Reply::HostUnreachable;
    // For CONNECT, port 0x0000 is refused with ConnectionRefused.
    QTest::newRow("CONNECT to port 0")
        << hex("050100017f0000010000") << ParseStatus::Malformed << qsizetype(0) << connect << QString()
        << QString() << 0 << socks5::Reply::ConnectionRefused;
    // The same port 0 on UDP ASSOCIATE parses, together with the all-zero address, so the port-0
    // check depends on the command.
    QTest::newRow("UDP ASSOCIATE from port 0 parses")
        << hex("05030001000000000000") << ParseStatus::Parsed << qsizetype(10)
        << socks5::Command::UdpAssociate << QString() << QStringLiteral("0.0.0.0") << 0 << ok;
    // Command byte 9 is none of the three known commands, so the answer is CommandNotSupported.
    QTest::newRow("unknown command") << hex("050900017f0000010050") << ParseStatus::Malformed << qsizetype(0)
                                     << connect << QString() << QString() << 0
                                     << socks5::Reply::CommandNotSupported;
    // Refused as soon as the type byte is read: the length of what follows is unknown.
    QTest::newRow("unknown address type")
        << hex("05010002") << ParseStatus::Malformed << qsizetype(0) << connect << QString() << QString() << 0
        << socks5::Reply::AddressTypeNotSupported;
  }

  void request() {
    QFETCH(QByteArray, bytes);
    QFETCH(ParseStatus, status);
    QFETCH(qsizetype, consumed);
    QFETCH(socks5::Command, command);
    QFETCH(QString, domain);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(socks5::Reply, reply);
    const auto result = socks5::parseRequest(bytes);
    QCOMPARE(result.status, status);
    // A refusal must carry both the reply code to send back and a non-empty reason; the other
    // fields are not checked.
    if (status == ParseStatus::Malformed) {
      QCOMPARE(result.answer, reply);
      QVERIFY(!result.reason.isEmpty());
      return;
    }
    QCOMPARE(result.consumed, consumed);
    QCOMPARE(result.value.command, command);
    QCOMPARE(result.value.destination.domain, domain);
    // An empty expected address stands for a null QHostAddress, which is what name rows must leave
    // in `address`.
    QCOMPARE(result.value.destination.address, address.isEmpty() ? QHostAddress() : QHostAddress(address));
    // The port is widened to int to match the row's column type.
    QCOMPARE(int(result.value.destination.port), port);
  }

  // What the engine writes to a node, the node's own parser must read back as the same destination.
  void connectRequestReadsBack_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("IPv4") << QStringLiteral("127.0.0.1") << 80;
    // 65535 is the highest port and must survive the round trip.
    QTest::newRow("IPv6") << QStringLiteral("::1") << 65535;
    // Port 1 is the lowest port the CONNECT parser accepts, since port 0 is refused above.
    QTest::newRow("name") << QStringLiteral("node.example.test") << 1;
  }

  void connectRequestReadsBack() {
    QFETCH(QString, host);
    QFETCH(int, port);
    // `fromHost` decides from the text whether the destination is an address or a name.
    const Destination sent = Destination::fromHost(host, static_cast<quint16>(port));
    const QByteArray wire = socks5::connectRequest(sent);
    const auto read = socks5::parseRequest(wire);
    QCOMPARE(read.status, ParseStatus::Parsed);
    // The parser must consume exactly the encoder's bytes, so the encoder writes nothing extra at
    // either end.
    QCOMPARE(read.consumed, wire.size());
    QCOMPARE(read.value.command, socks5::Command::Connect);
    // Comparing the authority text covers host and port together in a single check.
    QCOMPARE(read.value.destination.authority(), sent.authority());
  }

  void nodeReply_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<qsizetype>("consumed");
    QTest::addColumn<socks5::Reply>("reply");
    // The bound port 0x0438 is 1080; 10 bytes are consumed, just as for an IPv4 request.
    QTest::newRow("succeeded, bound IPv4")
        << hex("050000017f0000010438") << ParseStatus::Parsed << qsizetype(10) << socks5::Reply::Succeeded;
    // The 22-byte reply is consumed and the trailing "HTTP" is left as tunnel data.
    QTest::newRow("succeeded, bound IPv6, tunnel data behind")
        << hex("05000004000000000000000000000000000000010438") + "HTTP" << ParseStatus::Parsed
        << qsizetype(22) << socks5::Reply::Succeeded;
    // Reply code 05 with the bound name "node" (4 bytes): 4 + 1 + 4 + 2 = 11 consumed. A failure
    // code still parses, because `value` carries the code to the caller.
    QTest::newRow("refused, bound name")
        << hex("05050003") + domainField("node") + hex("0000") << ParseStatus::Parsed << qsizetype(11)
        << socks5::Reply::ConnectionRefused;
    // The engine's own reply encoder, given only a code, produces 10 bytes, so it writes a
    // four-byte address form.
    QTest::newRow("host unreachable") << socks5::reply(socks5::Reply::HostUnreachable) << ParseStatus::Parsed
                                      << qsizetype(10) << socks5::Reply::HostUnreachable;
    // A wrong version in a node's reply is refused with GeneralFailure in `answer`.
    QTest::newRow("not SOCKS5") << hex("040000017f0000010438") << ParseStatus::Malformed << qsizetype(0)
                                << socks5::Reply::GeneralFailure;
    // Type 9 is refused from the fourth byte onward, with no wait for the rest.
    QTest::newRow("unknown bound address type") << hex("05000009") << ParseStatus::Malformed << qsizetype(0)
                                                << socks5::Reply::AddressTypeNotSupported;
  }

  void nodeReply() {
    QFETCH(QByteArray, bytes);
    QFETCH(ParseStatus, status);
    QFETCH(qsizetype, consumed);
    QFETCH(socks5::Reply, reply);
    const auto result = socks5::parseReply(bytes);
    QCOMPARE(result.status, status);
    // On a successful parse the reply code comes back in `value`; on a refusal, `answer` holds the
    // code the engine would send instead.
    if (status == ParseStatus::Parsed) {
      QCOMPARE(result.consumed, consumed);
      QCOMPARE(result.value, reply);
    } else {
      QCOMPARE(result.answer, reply);
    }
  }

  void passwordRequest_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("wire");
    // Version 1, the user's length byte (7), the user, then the password's length byte (2) and the
    // password.
    QTest::newRow("short") << QStringLiteral("brevane") << QStringLiteral("pw")
                           << hex("0107") + "brevane" + hex("02") + "pw";
    // An empty password still takes its zero length byte, so the message ends in 00.
    QTest::newRow("empty password") << QStringLiteral("u") << QString() << hex("0101") + "u" + hex("00");
    // Each field holds at most 255 bytes; a longer one is cut rather than overflowing its length byte.
    QTest::newRow("over-long fields are cut")
        << QString(300, QLatin1Char('u')) << QString(256, QLatin1Char('p'))
        << hex("01ff") + QByteArray(255, 'u') + hex("ff") + QByteArray(255, 'p');
  }

  void passwordRequest() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QByteArray, wire);
    // The encoded request must match the expected bytes exactly.
    QCOMPARE(socks5::passwordRequest(user, password), wire);
  }

  void httpHead_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("behind");  // the program's own bytes after the head, left for the relay
    QTest::addColumn<http_proxy::RequestKind>("kind");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QByteArray>("forwardHead");
    const auto connect = http_proxy::RequestKind::Connect;
    const auto forward = http_proxy::RequestKind::Forward;
    // The host is written in mixed case here; the expected authority is in lower case.
    const QByteArray connectHead = "CONNECT Example.test:443 HTTP/1.1\r\nHost: example.test:443\r\n\r\n";
    // CONNECT rows expect an empty `forwardHead`, because nothing is rewritten for a tunnel.
    QTest::newRow("CONNECT") << connectHead << QByteArray() << connect << QStringLiteral("example.test:443")
                             << QByteArray();
    // An IPv6 host keeps its brackets in the authority text.
    QTest::newRow("CONNECT to IPv6 in brackets")
        << QByteArray("CONNECT [::1]:8080 HTTP/1.1\r\n\r\n") << QByteArray() << connect
        << QStringLiteral("[::1]:8080") << QByteArray();
    // Tunnel bytes that arrive in the same read as the head are not consumed.
    QTest::newRow("CONNECT, tunnel data already behind")
        << connectHead << QByteArray("\x16\x03\x01") << connect << QStringLiteral("example.test:443")
        << QByteArray();
    // Proxy-only headers stay here; the destination is told this is the only request on the connection.
    QTest::newRow("absolute GET") << QByteArray(
                                         "GET http://example.test:8080/a/b?c=d HTTP/1.1\r\nHost: "
                                         "example.test:8080\r\nProxy-Connection: keep-alive\r\n"
                                         "Proxy-Authorization: Basic eDp5\r\nConnection: "
                                         "keep-alive\r\nKeep-Alive: 5\r\nAccept: */*\r\n\r\n")
                                  << QByteArray() << forward << QStringLiteral("example.test:8080")
                                  << QByteArray(
                                         "GET /a/b?c=d HTTP/1.1\r\nHost: example.test:8080\r\nAccept: "
                                         "*/*\r\nConnection: close\r\n\r\n");
    // With no path the request goes to "/". With no port the authority gets :80, while the added
    // Host header carries no port. The HTTP/1.0 version is kept.
    QTest::newRow("absolute GET without Host or path")
        << QByteArray("GET http://127.0.0.1 HTTP/1.0\r\n\r\n") << QByteArray() << forward
        << QStringLiteral("127.0.0.1:80")
        << QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // A bare LF ends a line as CRLF does; the destination still gets CRLF.
    QTest::newRow("CONNECT, bare line feeds")
        << QByteArray("CONNECT example.test:443 HTTP/1.1\nHost: example.test:443\n\n")
        << QByteArray("\x16\x03") << connect << QStringLiteral("example.test:443") << QByteArray();
    // The bare LF lines are rewritten with CRLF, and the added Host line comes after the program's
    // own headers.
    QTest::newRow("absolute GET, bare line feeds")
        << QByteArray("GET http://example.test/ HTTP/1.1\nAccept: */*\n\n") << QByteArray() << forward
        << QStringLiteral("example.test:80")
        << QByteArray("GET / HTTP/1.1\r\nAccept: */*\r\nHost: example.test\r\nConnection: close\r\n\r\n");
    // The head ends at the LF that follows the last CRLF line, so the "\r\n" after it is left in
    // the buffer rather than consumed.
    QTest::newRow("absolute GET, CRLF lines closed by a bare LF")
        << QByteArray("GET http://example.test/ HTTP/1.1\r\nAccept: */*\r\n\n") << QByteArray("\r\n")
        << forward << QStringLiteral("example.test:80")
        << QByteArray("GET / HTTP/1.1\r\nAccept: */*\r\nHost: example.test\r\nConnection: close\r\n\r\n");
    // Content-Length is forwarded unchanged, and the three body bytes stay behind the head for the
    // relay to copy.
    QTest::newRow("POST keeps its body behind the head")
        << QByteArray("POST http://example.test/form HTTP/1.1\r\nContent-Length: 3\r\n\r\n")
        << QByteArray("abc") << forward << QStringLiteral("example.test:80")
        << QByteArray(
               "POST /form HTTP/1.1\r\nContent-Length: 3\r\nHost: example.test\r\nConnection: close\r\n\r\n");
  }

  void httpHead() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, behind);
    QFETCH(http_proxy::RequestKind, kind);
    QFETCH(QString, authority);
    QFETCH(QByteArray, forwardHead);
    // Parsing head and trailing bytes together, then checking consumed against the head's size,
    // pins the exact point where the head ends.
    const auto result = http_proxy::parseRequestHead(head + behind);
    QCOMPARE(result.status, ParseStatus::Parsed);
    QCOMPARE(result.consumed, head.size());
    QCOMPARE(result.value.kind, kind);
    QCOMPARE(result.value.destination.authority(), authority);
    QCOMPARE(result.value.forwardHead, forwardHead);
  }

  // Every one of these must be answered "400 Bad Request", never carried out or waited on.
  void httpHeadRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A CONNECT target must carry an explicit port; none is assumed.
    QTest::newRow("CONNECT without a port") << QByteArray("CONNECT example.test HTTP/1.1\r\n\r\n");
    QTest::newRow("CONNECT to port 0") << QByteArray("CONNECT example.test:0 HTTP/1.1\r\n\r\n");
    // 99999 is above 65535, so it cannot be a port.
    QTest::newRow("CONNECT to port 99999") << QByteArray("CONNECT example.test:99999 HTTP/1.1\r\n\r\n");
    // A port with nothing before it leaves the host empty.
    QTest::newRow("CONNECT to an empty host") << QByteArray("CONNECT :443 HTTP/1.1\r\n\r\n");
    // A request line must have exactly three space-separated words; here there are two, and the
    // next row has four.
    QTest::newRow("request line of two words") << QByteArray("CONNECT example.test:443\r\n\r\n");
    QTest::newRow("request line of four words")
        << QByteArray("GET http://example.test/ HTTP/1.1 extra\r\n\r\n");
    // A path-only target gives no destination, so plain forwarding needs an absolute http URI.
    QTest::newRow("relative GET") << QByteArray("GET /index.html HTTP/1.1\r\nHost: example.test\r\n\r\n");
    // Only the http scheme is accepted for forwarding.
    QTest::newRow("https absolute GET") << QByteArray("GET https://example.test/ HTTP/1.1\r\n\r\n");
    // What the destination would read differently from the engine: a stray CR, a blank line of spaces (the
    // end of the forwarded head, with a second request behind it), a line that is no header, a NUL.
    QTest::newRow("carriage return inside the request line")
        << QByteArray("GET http://example.test/ HTTP/1.1\rX\r\n\r\n");
    // A CR not followed by LF inside a header is refused, just as it is inside the request line.
    QTest::newRow("carriage return inside a header")
        << QByteArray("GET http://example.test/ HTTP/1.1\r\nX-A: 1\rX-B: 2\r\n\r\n");
    // A line of only spaces must not pass as a header, or the second request behind it would reach
    // the destination.
    QTest::newRow("blank header line of spaces")
        << QByteArray("GET http://example.test/ HTTP/1.1\r\n \r\nGET http://other.test/ HTTP/1.1\r\n\r\n");
    // A header line needs a name and a colon.
    QTest::newRow("header line without a name")
        << QByteArray("GET http://example.test/ HTTP/1.1\r\nno colon\r\n\r\n");
    // The explicit size 45 keeps the embedded NUL and the bytes after it: 35 for the request line,
    // then "X: a", the NUL, "b" and two CRLFs, for 10 more.
    QTest::newRow("NUL in a header") << QByteArray("GET http://example.test/ HTTP/1.1\r\nX: a\0b\r\n\r\n",
                                                   45);
    // A '%' scope inside the brackets is refused, even with bare LF line ends.
    QTest::newRow("CONNECT to an address with a scope") << QByteArray("CONNECT [::%1]:760 HTTP/1.1\n\n");
    // The version word must name HTTP.
    QTest::newRow("not an HTTP version") << QByteArray("CONNECT example.test:443 FTP/1.0\r\n\r\n");
    // An '@' in the host is refused rather than read as user information.
    QTest::newRow("CONNECT to a host with '@'")
        << QByteArray("CONNECT user@example.test:443 HTTP/1.1\r\n\r\n");
    // Over 70 KiB with no end of head must be refused, not waited on, so the parser caps how much
    // it will buffer.
    QTest::newRow("head over 64 kB, unfinished")
        << "GET http://example.test/ HTTP/1.1\r\nX-Long: " + QByteArray(70 * 1024, 'a');
  }

  void httpHeadRefused() {
    QFETCH(QByteArray, bytes);
    const auto result = http_proxy::parseRequestHead(bytes);
    QCOMPARE(result.status, ParseStatus::Malformed);
    QCOMPARE(result.answer, http_proxy::Status::BadRequest);
    QVERIFY(!result.reason.isEmpty());
    // The encoded answer must open with the 400 status line the comment above requires.
    QVERIFY(http_proxy::answer(result.answer).startsWith("HTTP/1.1 400 Bad Request\r\n"));
  }

  void connectAnswer_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("behind");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<QByteArray>("code");
    // The "SSH-2.0" bytes after the answer are not consumed; they are already tunnel data.
    QTest::newRow("tunnel open, data behind")
        << QByteArray("HTTP/1.1 200 Connection established\r\n\r\n") << QByteArray("SSH-2.0")
        << ParseStatus::Parsed << QByteArray("200");
    // An HTTP/1.0 answer with bare LF line ends also parses, and its status code is read as "200".
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.0 200 OK\n\n") << QByteArray()
                                     << ParseStatus::Parsed << QByteArray("200");
    // A 407 answer still parses; the value is just the status code text, and the caller acts on
    // it.
    QTest::newRow("password refused")
        << QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n")
        << QByteArray() << ParseStatus::Parsed << QByteArray("407");
    // An answer with no end of head after 70 KiB is refused; its code column is unused.
    QTest::newRow("answer without end, too large") << "HTTP/1.1 200 OK\r\nX: " + QByteArray(70 * 1024, 'a')
                                                   << QByteArray() << ParseStatus::Malformed << QByteArray();
  }

  void connectAnswer() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, behind);
    QFETCH(ParseStatus, status);
    QFETCH(QByteArray, code);
    const auto result = http_proxy::parseConnectAnswer(head + behind);
    QCOMPARE(result.status, status);
    // Only Parsed rows go on to check the consumed count and the code.
    if (status != ParseStatus::Parsed) return;
    QCOMPARE(result.consumed, head.size());
    QCOMPARE(result.value, code);
  }

  // The "ip_cidr" forms of rules and rule sets. An IPv4-mapped network is the IPv4 network it maps, as the
  // addresses it is compared with are (the client writes a service endpoint given as "[::ffff:a.b.c.d]" so).
  void cidrContains_data() {
    QTest::addColumn<QString>("cidr");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("contains");
    // A /32 prefix matches only that one IPv4 address.
    QTest::newRow("v4 host") << "10.1.2.3/32"
                             << "10.1.2.3" << true;
    QTest::newRow("v4 other host") << "10.1.2.3/32"
                                   << "10.1.2.4" << false;
    QTest::newRow("v4 network") << "10.0.0.0/8"
                                << "10.200.0.1" << true;
    // Text with no prefix parses as a single-host network.
    QTest::newRow("v4 bare address") << "192.168.1.1"
                                     << "192.168.1.1" << true;
    // An IPv4-mapped IPv6 address is compared as the IPv4 address it carries.
    QTest::newRow("v4 network, mapped address") << "10.0.0.0/8"
                                                << "::ffff:10.0.0.1" << true;
    QTest::newRow("v6 host") << "::1/128"
                             << "::1" << true;
    // A /32 prefix covers 2001:db8 in the first two groups, so 2001:db8:1::5 lies inside.
    QTest::newRow("v6 network") << "2001:db8::/32"
                                << "2001:db8:1::5" << true;
    // 2001:db9 differs within the first 32 bits, so it lies outside.
    QTest::newRow("v6 network, other") << "2001:db8::/32"
                                       << "2001:db9::5" << false;
    QTest::newRow("mapped host") << "::ffff:1.2.3.4/128"
                                 << "::ffff:1.2.3.4" << true;
    // The mapped /128 host matches the plain IPv4 address 1.2.3.4.
    QTest::newRow("mapped host, v4 address") << "::ffff:1.2.3.4/128"
                                             << "1.2.3.4" << true;
    QTest::newRow("mapped bare address") << "::ffff:1.2.3.4"
                                         << "1.2.3.4" << true;
    QTest::newRow("mapped network") << "::ffff:10.0.0.0/104"
                                    << "10.9.9.9" << true;
    QTest::newRow("mapped network, other") << "::ffff:10.0.0.0/104"
                                           << "11.0.0.1" << false;
  }
  void cidrContains() {
    QFETCH(QString, cidr);
    QFETCH(QString, address);
    QFETCH(bool, contains);
    Cidr parsed;
    // Parsing must succeed before `contains` is asked anything.
    QVERIFY(Cidr::parse(cidr, &parsed));
    QCOMPARE(parsed.contains(QHostAddress(address)), contains);
  }

  void cidrRefused_data() {
    QTest::addColumn<QString>("cidr");
    // The refused inputs are: empty text, a blank, an IPv4 prefix over 32, five octets, an IPv6
    // prefix over 128, a host name, and a negative prefix. Each row is named by its own text.
    for (const char *text : {"", " ", "10.0.0.0/33", "1.2.3.4.5/8", "::1/129", "example.com", "10.0.0.1/-1"})
      QTest::newRow(text) << QString::fromLatin1(text);
  }
  void cidrRefused() {
    QFETCH(QString, cidr);
    Cidr parsed;
    // Each of these texts must make `parse` return false.
    QVERIFY(!Cidr::parse(cidr, &parsed));
  }

  // UDP relay datagrams: RSV RSV FRAG, the address, the payload. A datagram comes whole, so one cut short is
  // refused, never "need more"; fragments are refused (the engine does not reassemble them).
  void udpDatagram_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("payload");
    // As in the request table, this column is checked only for Malformed rows.
    QTest::addColumn<socks5::Reply>("reply");  // for Malformed
    const auto ok = socks5::Reply::Succeeded;
    const auto general = socks5::Reply::GeneralFailure;
    // 10 header bytes (port 0x0035 = 53), then a payload of "query".
    QTest::newRow("IPv4") << hex("000000017f0000010035") + "query" << ParseStatus::Parsed << QString()
                          << QStringLiteral("127.0.0.1") << 53 << QByteArray("query") << ok;
    QTest::newRow("IPv6") << hex("00000004000000000000000000000000000000011f90") + "x" << ParseStatus::Parsed
                          << QString() << QStringLiteral("::1") << 8080 << QByteArray("x") << ok;
    // "Game.Example.TEST" is 17 bytes, and port 0x6d60 is 28000. The name comes back in lower
    // case.
    QTest::newRow("name") << hex("00000003") + domainField("Game.Example.TEST") + hex("6d60") + "ping"
                          << ParseStatus::Parsed << QStringLiteral("game.example.test") << QString() << 28000
                          << QByteArray("ping") << ok;
    // A datagram with a header and no payload still parses, and yields an empty payload.
    QTest::newRow("empty payload") << hex("000000017f0000010035") << ParseStatus::Parsed << QString()
                                   << QStringLiteral("127.0.0.1") << 53 << QByteArray() << ok;
    // Payload bytes that look like the start of a header are returned as plain data.
    QTest::newRow("payload holding a header's bytes")
        << hex("000000017f0000010035") + hex("000001") << ParseStatus::Parsed << QString()
        << QStringLiteral("127.0.0.1") << 53 << hex("000001") << ok;
    // An empty datagram is refused with GeneralFailure, not NeedMore.
    QTest::newRow("nothing") << QByteArray() << ParseStatus::Malformed << QString() << QString() << 0
                             << QByteArray() << general;
    // The three reserved and FRAG bytes are there, but the type byte is missing.
    QTest::newRow("header only to FRAG")
        << hex("000000") << ParseStatus::Malformed << QString() << QString() << 0 << QByteArray() << general;
    // Only 3 of the 4 IPv4 address bytes are present.
    QTest::newRow("IPv4 address cut short") << hex("000000017f0000") << ParseStatus::Malformed << QString()
                                            << QString() << 0 << QByteArray() << general;
    // Only 4 of the 16 IPv6 address bytes are present.
    QTest::newRow("IPv6 address cut short") << hex("0000000400000000") << ParseStatus::Malformed << QString()
                                            << QString() << 0 << QByteArray() << general;
    // The length byte 0x20 promises 32 name bytes, but only 5 follow.
    QTest::newRow("name longer than the datagram") << hex("0000000320") + "short" << ParseStatus::Malformed
                                                   << QString() << QString() << 0 << QByteArray() << general;
    // Only 1 of the 2 port bytes is present.
    QTest::newRow("port cut short") << hex("000000017f00000100") << ParseStatus::Malformed << QString()
                                    << QString() << 0 << QByteArray() << general;
    // Any nonzero FRAG byte is refused, starting with 1.
    QTest::newRow("fragment 1") << hex("000001017f0000010035") + "part" << ParseStatus::Malformed << QString()
                                << QString() << 0 << QByteArray() << general;
    // FRAG 0x81 has its high bit set and is refused all the same.
    QTest::newRow("last fragment (high bit)")
        << hex("000081017f0000010035") + "part" << ParseStatus::Malformed << QString() << QString() << 0
        << QByteArray() << general;
    // Type 2 is refused with AddressTypeNotSupported, as in requests.
    QTest::newRow("bad address type")
        << hex("000000027f0000010035") << ParseStatus::Malformed << QString() << QString() << 0
        << QByteArray() << socks5::Reply::AddressTypeNotSupported;
    QTest::newRow("empty name") << hex("00000003000035") << ParseStatus::Malformed << QString() << QString()
                                << 0 << QByteArray() << socks5::Reply::HostUnreachable;
    QTest::newRow("name with a line break")
        << hex("00000003") + domainField("a.test\r\nX") + hex("0035") << ParseStatus::Malformed << QString()
        << QString() << 0 << QByteArray() << socks5::Reply::HostUnreachable;
    // Port 0 is refused with ConnectionRefused, as for CONNECT.
    QTest::newRow("port 0") << hex("000000017f0000010000") + "x" << ParseStatus::Malformed << QString()
                            << QString() << 0 << QByteArray() << socks5::Reply::ConnectionRefused;
  }

  void udpDatagram() {
    QFETCH(QByteArray, bytes);
    QFETCH(ParseStatus, status);
    QFETCH(QString, domain);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QByteArray, payload);
    QFETCH(socks5::Reply, reply);
    // A copy of exactly the datagram, so a read past its end is a read outside the buffer.
    const QByteArray exact(bytes.constData(), bytes.size());
    const auto result = socks5::parseDatagram(exact);
    QCOMPARE(result.status, status);
    if (status == ParseStatus::Malformed) {
      QCOMPARE(result.answer, reply);
      QVERIFY(!result.reason.isEmpty());
      return;
    }
    // A parsed datagram consumes all of its bytes, including the payload.
    QCOMPARE(result.consumed, bytes.size());
    QCOMPARE(result.value.peer.domain, domain);
    QCOMPARE(result.value.peer.address, address.isEmpty() ? QHostAddress() : QHostAddress(address));
    QCOMPARE(int(result.value.peer.port), port);
    QCOMPARE(result.value.payload, payload);
    // What the engine writes back for that peer reads back the same, with any payload.
    const QByteArray again = socks5::encodeDatagram(result.value.peer, payload);
    const auto reread = socks5::parseDatagram(again);
    QCOMPARE(reread.status, ParseStatus::Parsed);
    // The peer read back from the re-encoded datagram must have the same authority text.
    QCOMPARE(reread.value.peer.authority(), result.value.peer.authority());
    QCOMPARE(reread.value.payload, payload);
  }

  // The header the engine writes: three zero bytes, then the address as requests carry it.
  void udpDatagramEncoded() {
    QCOMPARE(socks5::encodeDatagram(Destination::fromHost(QStringLiteral("127.0.0.1"), 53), "q").toHex(),
             QByteArray("000000017f000001003571"));
    // `datagramHeader` writes no payload: type 03, length 09 for the nine bytes of "node.test",
    // then port 01bb (443).
    QCOMPARE(socks5::datagramHeader(Destination::fromHost(QStringLiteral("node.test"), 443)).toHex(),
             QByteArray("00000003096e6f64652e7465737401bb"));
    // A 1400-byte payload behind an IPv6 header must come back byte for byte.
    const QByteArray big(1400, 'z');
    const auto read =
        socks5::parseDatagram(socks5::encodeDatagram(Destination::fromHost(QStringLiteral("::1"), 9), big));
    QCOMPARE(read.status, ParseStatus::Parsed);
    QCOMPARE(read.value.payload, big);
  }

  // UDP ASSOCIATE towards a node, and the node's answer naming its relay.
  void udpAssociateExchange_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<ParseStatus>("status");
    QTest::addColumn<socks5::Reply>("code");
    QTest::addColumn<QString>("bound");  // authority
    QTest::newRow("relay on IPv4") << hex("050000017f0000021f90") << ParseStatus::Parsed
                                   << socks5::Reply::Succeeded << QStringLiteral("127.0.0.2:8080");
    // A wildcard bound address is returned as it stands, not replaced.
    QTest::newRow("relay on the wildcard address")
        << hex("05000001000000001f90") << ParseStatus::Parsed << socks5::Reply::Succeeded
        << QStringLiteral("0.0.0.0:8080");
    // An IPv6 bound address is shown in brackets in the authority text.
    QTest::newRow("relay on IPv6") << hex("05000004000000000000000000000000000000011f90")
                                   << ParseStatus::Parsed << socks5::Reply::Succeeded
                                   << QStringLiteral("[::1]:8080");
    QTest::newRow("not allowed") << socks5::reply(socks5::Reply::NotAllowed) << ParseStatus::Parsed
                                 << socks5::Reply::NotAllowed << QStringLiteral("0.0.0.0:0");
    // Unlike a datagram, a reply cut short on the stream asks for more.
    QTest::newRow("cut short") << hex("050000017f00") << ParseStatus::NeedMore << socks5::Reply::Succeeded
                               << QString();
  }

  void udpAssociateExchange() {
    QFETCH(QByteArray, reply);
    QFETCH(ParseStatus, status);
    QFETCH(socks5::Reply, code);
    QFETCH(QString, bound);
    // An empty Destination encodes as command 3 with type 1 and an all-zero address and port, 10
    // bytes; this is checked once per row.
    QCOMPARE(socks5::udpAssociateRequest(Destination{}).toHex(), QByteArray("05030001000000000000"));
    const auto result = socks5::parseBoundReply(reply);
    QCOMPARE(result.status, status);
    // NeedMore rows stop here, before any value is read.
    if (status != ParseStatus::Parsed) return;
    // The reply rows carry nothing extra, so the parser must consume all of them.
    QCOMPARE(result.consumed, reply.size());
    QCOMPARE(result.value.code, code);
    QCOMPARE(result.value.bound.authority(), bound);
    // The inbound's own answer reads back with the address it names.
    const auto own = socks5::parseBoundReply(socks5::reply(code, result.value.bound));
    QCOMPARE(own.value.bound.authority(), bound);
  }

  void connectRequestToNode() {
    // An IPv6 target checks that brackets are used in both the request line and the Host header.
    const Destination to = Destination::fromHost(QStringLiteral("::1"), 443);
    // With an empty user and password, no Proxy-Authorization line is written.
    QCOMPARE(http_proxy::connectRequest(to, QString(), QString()),
             QByteArray("CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\n\r\n"));
    // With credentials, a Basic Proxy-Authorization line comes after Host.
    QCOMPARE(http_proxy::connectRequest(to, QStringLiteral("u"), QStringLiteral("p")),
             QByteArray(
                 "CONNECT [::1]:443 HTTP/1.1\r\nHost: [::1]:443\r\nProxy-Authorization: Basic dTpw\r\n\r\n"));
  }
};

// Builds main without constructing an application object; the .moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TstEngineCodec)
#include "tst_engine_codec.moc"
