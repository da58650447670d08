#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

// The catalogue's nodes as real proxies: one SOCKS5 server process on loopback per reachable node. Nodes that
// are meant to fail get a loopback port on which nothing listens.
class NodePool {
 public:
  // basePort 0 lets the system pick free ports (tests run several services side by side).
  NodePool(QString serverProgram, int basePort);
  ~NodePool();

  bool start(const QList<QJsonObject> &nodes, QString *error);
  void stop();

  int port(qint64 nodeId) const { return m_ports.value(nodeId, 0); }
  bool isRunning(qint64 nodeId) const;

 private:
  int nextPort(int *cursor) const;

  QString m_program;
  int m_basePort;
  bool m_stopping = false;
  QHash<qint64, int> m_ports;
  std::vector<std::pair<qint64, std::unique_ptr<QProcess>>> m_processes;
};
