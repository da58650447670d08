// The engine's SOCKS5 parsers over any bytes: the inbound greeting and request a program sends, and the
// answers a SOCKS5 node sends back (method choice, password status, reply).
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
    // Only CONNECT goes on to a node; BIND and UDP ASSOCIATE are refused by the session.
    if (request.value.command == socks5::Command::Connect) fuzz::checkForwarding(d);
  }

  (void)fuzz::parseInPieces(socks5::parseMethodChoice, in);
  (void)fuzz::parseInPieces(socks5::parsePasswordStatus, in);
  (void)fuzz::parseInPieces(socks5::parseReply, in);
  return 0;
}
