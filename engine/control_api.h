#pragma once

#include <QJsonObject>
#include <QTcpServer>
#include <functional>

#include "engine_config.h"

class TrafficMeter;

// The loopback control API. Every request must carry "Authorization: Bearer <secret>"; the comparison takes
// the same time whatever the text, so the secret cannot be guessed a character at a time.
class ControlApi : public QObject {
  Q_OBJECT
 public:
  ControlApi(const ControlConfig &config, const TrafficMeter *meter, QObject *parent = nullptr);

  // Retries for a few seconds: an engine that was just told to stop may still hold the port.
  bool listen(QString *error);
  void close() { m_server.close(); }
  void setStarted(bool started) { m_started = started; }
  // The system-wide mode's state for "/started": "on", "denied" (no rights), "failed"; empty when not asked.
  void setCapture(const QString &state) { m_capture = state; }
  // The node "/probe" looks at (none: the engine has no node and "/probe" answers unreachable).
  void setProbeTarget(const OutboundConfig *outbound);

  static bool sameSecret(const QByteArray &given, const QByteArray &expected);

 private:
  void onNewConnection();
  void answer(QTcpSocket *socket, const QByteArray &head);
  void reply(QTcpSocket *socket, int status, const QJsonObject &body);

  ControlConfig m_config;
  const TrafficMeter *m_meter;
  QTcpServer m_server;
  bool m_started = false;
  QString m_capture;
  bool m_hasProbeTarget = false;
  OutboundConfig m_probeTarget;
};
