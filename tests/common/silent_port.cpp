/*
 * Sets up a loopback listener that accepts no new connects, and counts the connects waiting on it.
 * The constructor binds to a port the system picks, takes the listener's only queue place with its
 * own connect, and records the port only after every step succeeded, so isValid() stays false
 * after any failure while the destructor still closes whatever sockets were opened.
 * pendingConnects() reads the kernel's TCP table instead of asking the sockets.
 */
#include "silent_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QList>

SilentPort::SilentPort() {
  m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_listener < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0) return;
  // A queue of one: the filler takes the only place.
  if (::listen(m_listener, 0) != 0) return;
  // The address was zeroed, so bind asked for any free port; this reads back which one the system
  // chose.
  if (::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) return;
  m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_filler < 0) return;
  if (::connect(m_filler, reinterpret_cast<sockaddr *>(&address), length) != 0) return;
  // Set last: any earlier return leaves the port at 0.
  m_port = ntohs(address.sin_port);
}

SilentPort::~SilentPort() {
  if (m_filler >= 0) ::close(m_filler);
  if (m_listener >= 0) ::close(m_listener);
}

int SilentPort::pendingConnects() const {
  if (!isValid()) return 0;
  QFile table(QStringLiteral("/proc/net/tcp"));
  if (!table.open(QIODevice::ReadOnly)) return 0;
  // Columns: slot, local address, remote address ("0100007F:PPPP"), state (02 is SYN-SENT), ...
  const QByteArray remote = QByteArray("0100007F:") + QByteArray::number(m_port, 16).toUpper().rightJustified(4, '0');
  int count = 0;
  const QList<QByteArray> lines = table.readAll().split('\n');
  // Starts at 1 to skip the table's heading row.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // simplified() drops leading blanks and collapses runs of them, so fields split on one space.
    const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
    if (fields.size() > 3 && fields.at(2) == remote && fields.at(3) == "02") ++count;
  }
  return count;
}
