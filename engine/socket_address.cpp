/*
 * Translates between a Destination and the sockaddr_storage that socket calls use, covering IPv6
 * and otherwise IPv4. Ports and IPv4 addresses are converted between host order in the Destination
 * and network order in the sockaddr.
 */
#include "socket_address.h"

#include <netinet/in.h>

#include <cstring>

namespace SocketAddress {

Destination toDestination(const sockaddr_storage &address) {
  Destination d;
  if (address.ss_family == AF_INET6) {
    const auto &a = reinterpret_cast<const sockaddr_in6 &>(address);
    d.address = QHostAddress(a.sin6_addr.s6_addr);
    d.port = ntohs(a.sin6_port);
  } else {
    // Every family other than AF_INET6 is read as IPv4.
    const auto &a = reinterpret_cast<const sockaddr_in &>(address);
    d.address = QHostAddress(ntohl(a.sin_addr.s_addr));
    d.port = ntohs(a.sin_port);
  }
  return d;
}

socklen_t fromDestination(const Destination &destination, sockaddr_storage *address) {
  *address = {};
  if (destination.address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto *a = reinterpret_cast<sockaddr_in6 *>(address);
    a->sin6_family = AF_INET6;
    const Q_IPV6ADDR bytes = destination.address.toIPv6Address();
    std::memcpy(&a->sin6_addr, bytes.c, sizeof bytes.c);
    a->sin6_port = htons(destination.port);
    return sizeof(sockaddr_in6);
  }
  // Any address whose protocol is not IPv6 is written as IPv4.
  auto *a = reinterpret_cast<sockaddr_in *>(address);
  a->sin_family = AF_INET;
  a->sin_addr.s_addr = htonl(destination.address.toIPv4Address());
  a->sin_port = htons(destination.port);
  return sizeof(sockaddr_in);
}

}  // namespace SocketAddress
