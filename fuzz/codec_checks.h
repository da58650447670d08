#pragma once

// Properties every handshake parser of the engine keeps, whatever the bytes: a verdict never claims more
// than it was given, a message that parses is not "malformed" while it is still arriving, and a destination
// that parses travels on to a node (SOCKS5 or HTTP) and back unchanged and on one line.
#include "destination.h"
#include "fuzz_support.h"
#include "http_proxy_codec.h"
#include "parse_result.h"
#include "socks5_codec.h"

namespace fuzz {

// Parses `in` whole and then as it would arrive: every shorter prefix than the message needs more.
template <typename Parse>
auto parseInPieces(Parse parse, QByteArrayView in) {
  const auto whole = parse(in);
  FUZZ_CHECK(whole.consumed >= 0 && whole.consumed <= in.size());
  if (whole.status == ParseStatus::Parsed) {
    FUZZ_CHECK(whole.consumed > 0);
    const auto exact = parse(in.first(whole.consumed));
    FUZZ_CHECK(exact.status == ParseStatus::Parsed && exact.consumed == whole.consumed);
    const auto shorter = parse(in.first(whole.consumed - 1));
    FUZZ_CHECK(shorter.status == ParseStatus::NeedMore);
  }
  if (whole.status == ParseStatus::NeedMore) {
    for (qsizetype n = 0; n < in.size(); n += 1 + in.size() / 8)
      FUZZ_CHECK(parse(in.first(n)).status != ParseStatus::Parsed);
  }
  return whole;
}

inline bool sameDestination(const Destination &a, const Destination &b) {
  return a.domain == b.domain && a.address == b.address && a.port == b.port;
}

// A head as HTTP writes it: CR and LF only as the pair that ends a line, and one empty line, at its end.
inline bool isCleanHead(const QByteArray &head) {
  if (!head.endsWith("\r\n\r\n")) return false;
  if (head.indexOf("\r\n\r\n") != head.size() - 4) return false;
  for (qsizetype i = 0; i < head.size(); ++i) {
    if (head.at(i) == '\r' && (i + 1 >= head.size() || head.at(i + 1) != '\n')) return false;
    if (head.at(i) == '\n' && (i == 0 || head.at(i - 1) != '\r')) return false;
  }
  return true;
}

// A destination a program asked for, sent on to a node: the SOCKS5 request and the HTTP CONNECT the
// engine writes parse back to the same destination, and the CONNECT is one clean head.
inline void checkForwarding(const Destination &destination) {
  const QByteArray socks = socks5::connectRequest(destination);
  const auto again = socks5::parseRequest(socks);
  FUZZ_CHECK(again.status == ParseStatus::Parsed && again.consumed == socks.size());
  FUZZ_CHECK(sameDestination(again.value.destination, destination));

  const QByteArray connect =
      http_proxy::connectRequest(destination, QStringLiteral("user"), QStringLiteral("pass"));
  FUZZ_CHECK(isCleanHead(connect));
  const auto head = http_proxy::parseRequestHead(connect);
  FUZZ_CHECK(head.status == ParseStatus::Parsed && head.consumed == connect.size());
  FUZZ_CHECK(head.value.kind == http_proxy::RequestKind::Connect);
  FUZZ_CHECK(sameDestination(head.value.destination, destination));
}

}  // namespace fuzz
