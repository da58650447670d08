// The engine's SOCKS5 parsers over any bytes: the inbound greeting and request a program sends, the
// answers a SOCKS5 node sends back (method choice, password status, reply), and UDP relay datagrams in
// either direction.
#include "codec_checks.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);

  const auto greeting = fuzz::parseInPieces(socks5::parseGreeting, in);
  if (greeting.status == ParseStatus::Parsed) {
    (void)socks5::methodChoice(socks5::chooseMethod(greeting.value));
    // The request follows the greeting in the same bytes, as a program that does not wait would send it.
    const QByteArrayView rest = QByteArrayView(in).sliced(greeting.consumed);
    const auto request = fuzz::parseInPieces(socks5::parseRequest, rest);
    if (request.status == ParseStatus::Parsed && request.value.command == socks5::Command::Connect)
      fuzz::checkForwarding(request.value.destination);
  }

  const auto request = fuzz::parseInPieces(socks5::parseRequest, in);
  if (request.status == ParseStatus::Parsed) {
    const Destination &d = request.value.destination;
    FUZZ_CHECK(!d.domain.isEmpty() || !d.address.isNull());
    // Only CONNECT goes on to a node; BIND is refused, and UDP ASSOCIATE names where the program sends from.
    if (request.value.command == socks5::Command::Connect) fuzz::checkForwarding(d);
  }

  (void)fuzz::parseInPieces(socks5::parseMethodChoice, in);
  (void)fuzz::parseInPieces(socks5::parsePasswordStatus, in);
  (void)fuzz::parseInPieces(socks5::parseReply, in);
  const auto bound = fuzz::parseInPieces(socks5::parseBoundReply, in);
  const auto reply = socks5::parseReply(in);
  FUZZ_CHECK(reply.status == bound.status && reply.consumed == bound.consumed);

  // A datagram arrives whole: it parses or is refused, never "needs more", and its payload is the rest.
  const auto datagram = socks5::parseDatagram(in);
  FUZZ_CHECK(datagram.status != ParseStatus::NeedMore);
  if (datagram.status == ParseStatus::Parsed) {
    const Destination &peer = datagram.value.peer;
    FUZZ_CHECK(datagram.consumed == in.size());
    FUZZ_CHECK(peer.port != 0 && (!peer.domain.isEmpty() || !peer.address.isNull()));
    FUZZ_CHECK(static_cast<quint8>(in.at(2)) == 0);
    FUZZ_CHECK(in.endsWith(datagram.value.payload));
    // Sent on to a node (or back to the program), it reads back the same.
    const QByteArray again = socks5::encodeDatagram(peer, datagram.value.payload);
    const auto reread = socks5::parseDatagram(again);
    FUZZ_CHECK(reread.status == ParseStatus::Parsed);
    FUZZ_CHECK(fuzz::sameDestination(reread.value.peer, peer));
    FUZZ_CHECK(reread.value.payload == datagram.value.payload);
  }
  return 0;
}
