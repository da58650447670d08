#pragma once

#include <QList>
#include <QObject>
#include <memory>

#include "engine_config.h"
#include "proxy_session.h"
#include "router.h"
#include "traffic_meter.h"

class CaptureInbound;
class ControlApi;
class MixedInbound;
class RuleSetLoader;
class SocketRelay;
class QThread;

// One run of the engine: control API first (so "/started" can say "not yet"), then the rule sets, then the
// inbounds; "started" once they are up. The system proxy is set after that, on a thread of its own; a stop
// waits for it before it restores the user's settings.
class Engine : public QObject {
  Q_OBJECT
 public:
  explicit Engine(EngineConfig config, QObject *parent = nullptr);
  ~Engine() override;

  // Returns false with a reason when the engine cannot start at all.
  bool start(QString *error);
  // Closes listeners and connections and restores the system proxy.
  void stop();

 signals:
  void fatal(const QString &message);

 private:
  void onRuleSetsLoaded();
  void startCapture(const InboundConfig &in, const SessionContext &context);
  struct ProxyResult {
    QString host;  // what the desktop is pointed at
    quint16 port = 0;
    bool available = false;
    bool set = false;
    QString why;
    bool logged = false;  // by the thread's end, or by stop() when it came first
  };
  static void logProxyResult(ProxyResult &result);

  EngineConfig m_config;
  Router m_router;
  TrafficMeter m_meter;
  ControlApi *m_control = nullptr;
  RuleSetLoader *m_loader = nullptr;
  // Established connections of every inbound, one event loop per core.
  std::unique_ptr<SocketRelay> m_relay;
  QList<MixedInbound *> m_inbounds;
  CaptureInbound *m_capture = nullptr;
  bool m_systemProxySet = false;
  QThread *m_proxyThread = nullptr;
  std::shared_ptr<ProxyResult> m_proxyResult;
  bool m_stopped = false;
};
