/*
 * Keeps one process-wide firewall mark and stamps it on upstream sockets with SO_MARK. apply first
 * binds a Qt socket to an ephemeral port so that it has a descriptor, then marks it through
 * applyToDescriptor. A mark of zero makes both calls leave the socket untouched.
 */
#include "upstream_mark.h"

#include <sys/socket.h>

#include <QAbstractSocket>
#include <cerrno>
#include <cstring>

#include "engine_log.h"

std::atomic<quint32> UpstreamMark::s_mark{0};

bool UpstreamMark::applyToDescriptor(int fd) {
  const quint32 mark = s_mark.load();
  // Zero means no mark is wanted, so this counts as success.
  if (mark == 0) return true;
  if (::setsockopt(fd, SOL_SOCKET, SO_MARK, &mark, sizeof mark) == 0) return true;
  EngineLog::warn(QStringLiteral("system-wide mode: cannot mark an upstream socket: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
  return false;
}

void UpstreamMark::apply(QAbstractSocket *socket, const QHostAddress &destination) {
  if (s_mark.load() == 0 || destination.isNull()) return;
  const QHostAddress any = destination.protocol() == QAbstractSocket::IPv6Protocol
                               ? QHostAddress(QHostAddress::AnyIPv6)
                               : QHostAddress(QHostAddress::AnyIPv4);
  // Without this bind there would be no descriptor yet to mark.
  if (!socket->bind(any, 0)) {
    EngineLog::warn(QStringLiteral("system-wide mode: cannot prepare an upstream socket: %1")
                        .arg(socket->errorString()));
    return;
  }
  // The result is ignored because applyToDescriptor already logs any failure.
  applyToDescriptor(static_cast<int>(socket->socketDescriptor()));
}
