#pragma once

#include <sys/socket.h>

#include "destination.h"

// A destination's address and port as the socket calls take and give them (IPv4 or IPv6).
namespace SocketAddress {
Destination toDestination(const sockaddr_storage &address);
// Fills `address` and returns its length for the call that takes it.
socklen_t fromDestination(const Destination &destination, sockaddr_storage *address);
}  // namespace SocketAddress
