// The engine's HTTP proxy parsers over any bytes: the request head a program sends to the inbound
// (CONNECT, or a plain request to forward) and an HTTP proxy node's answer to the engine's CONNECT.
#include "codec_checks.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);

  const auto request = fuzz::parseInPieces(http_proxy::parseRequestHead, in);
  if (request.status == ParseStatus::Malformed) FUZZ_CHECK(request.answer == http_proxy::Status::BadRequest);
  if (request.status == ParseStatus::Parsed) {
    const Destination &d = request.value.destination;
    FUZZ_CHECK(d.port >= 1);
    FUZZ_CHECK(!d.domain.isEmpty() || !d.address.isNull());
    if (request.value.kind == http_proxy::RequestKind::Forward) {
      // What the destination reads is one request head, whatever the program wrote.
      FUZZ_CHECK(fuzz::isCleanHead(request.value.forwardHead));
    } else {
      FUZZ_CHECK(request.value.forwardHead.isEmpty());
    }
    fuzz::checkForwarding(d);
  }

  (void)fuzz::parseInPieces(http_proxy::parseConnectAnswer, in);
  return 0;
}
