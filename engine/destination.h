#pragma once

#include <QHostAddress>
#include <QString>

// Where a client wants to go, as the handshake named it. Written once and shared by the handshake parsers,
// the router and the outbounds.
struct Destination {
  QString domain;        // lower-case name, empty for an address destination
  QHostAddress address;  // the literal address, or the resolved one once known
  quint16 port = 0;

  // A host as a client wrote it: an address literal stays an address so address rules see it; a name is
  // kept in lower case because the rules compare names that way.
  static Destination fromHost(const QString &host, quint16 port);
  // True for a host name as DNS writes it: 1 to 255 letters, digits, '.', '-' and '_'. Anything else
  // (blanks, line ends, '@', '/', ':') would change the meaning of the request the engine sends to a node.
  static bool isValidName(const QString &name);
  // "host:port" with an IPv6 address in brackets, as a CONNECT line and the log write it.
  QString authority() const;
};
