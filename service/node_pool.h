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
// are meant to fail get a loopback port that the pool holds and on which nothing listens. The server is a
// plain SOCKS5 program (TCP only), or our own engine (useEngine), which carries UDP as well: each node then
// gets a configuration folder of its own under the work folder (a SOCKS5 inbound on the node's port, a
// direct outbound).
class NodePool {
 public:
  // basePort 0 lets the system pick free ports (tests run several services side by side).
  NodePool(QString serverProgram, int basePort);
  ~NodePool();

  // Runs the nodes with the engine at enginePath instead of the server program. The engine runs under
  // another name (a link in workDir), so that a client stopping its own engine by name leaves the nodes be.
  void useEngine(const QString &enginePath, const QString &workDir);

  bool start(const QList<QJsonObject> &nodes, QString *error);
  void stop();

  int port(qint64 nodeId) const { return m_ports.value(nodeId, 0); }
  bool isRunning(qint64 nodeId) const;

 private:
  int nextPort(int *cursor) const;

  // The program and arguments that serve one node on port.
  bool prepare(qint64 id, int port, QProcess *process, QString *error) const;

  QString m_program;
  QString m_engine;
  QString m_workDir;
  int m_basePort;
  bool m_stopping = false;
  QHash<qint64, int> m_ports;
  std::vector<std::pair<qint64, std::unique_ptr<QProcess>>> m_processes;
  std::vector<int> m_silentSockets;  // bound, never listening: the unreachable nodes' ports
};
