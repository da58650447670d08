#include "engine.h"

#include "capture_inbound.h"
#include <QHostAddress>
#include <QThread>

#include "control_api.h"
#include "engine_log.h"
#include "mixed_inbound.h"
#include "nft_rules.h"
#include "node_probe.h"
#include "rule_set_loader.h"
#include "socket_relay.h"
#include "system_proxy.h"

Engine::Engine(EngineConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_router(m_config) {}

Engine::~Engine() {
  // The session threads hand connections to the relay: they end before it does.
  for (MixedInbound *inbound : m_inbounds) inbound->close();
  if (m_proxyThread) m_proxyThread->wait();
}

bool Engine::start(QString *error) {
  for (const QString &w : m_config.warnings) EngineLog::warn(w);
  // Rules a killed run left in place would send the machine's connections to a port nobody listens on.
  NftRules::removeStale();
  if (m_config.control.enabled) {
    m_control = new ControlApi(m_config.control, &m_meter, this);
    m_control->setProbeTarget(NodeProbe::nodeOutbound(m_config));
    if (!m_control->listen(error)) return false;
  } else {
    EngineLog::warn(QStringLiteral("control API: not configured"));
  }
  m_loader = new RuleSetLoader(m_config, this);
  connect(m_loader, &RuleSetLoader::finished, this, &Engine::onRuleSetsLoaded);
  m_loader->load();
  return true;
}

void Engine::onRuleSetsLoaded() {
  if (m_stopped) return;
  for (auto it = m_loader->sets().begin(); it != m_loader->sets().end(); ++it)
    m_router.setRuleSet(it.key(), it.value());

  m_relay = std::make_unique<SocketRelay>(&m_meter);
  SessionContext context{&m_config, &m_router, &m_meter, {}, m_relay.get()};
  for (const InboundConfig &in : m_config.inbounds) {
    if (in.type == QLatin1String("capture")) {
      startCapture(in, context);
      continue;
    }
    auto *inbound = new MixedInbound(in, context, this);
    QString error;
    if (!inbound->listen(&error)) {
      emit fatal(error);
      return;
    }
    m_inbounds << inbound;
  }

  // Started as soon as the inbounds listen and the rule sets are in: that is when a client can use the
  // engine. Pointing the desktop at the inbound runs a desktop tool several times (over a second on a busy
  // desktop), so it runs on a thread of its own while the control API already says "started".
  if (m_control) m_control->setStarted(true);
  EngineLog::info(QStringLiteral("engine started"));

  for (MixedInbound *inbound : m_inbounds) {
    if (!inbound->config().setSystemProxy) continue;
    const QHostAddress listen = inbound->address();
    // A wildcard listener is still reached on loopback.
    const QString host =
        (listen == QHostAddress::Any || listen == QHostAddress::AnyIPv4 || listen == QHostAddress::AnyIPv6)
            ? QStringLiteral("127.0.0.1")
            : listen.toString();
    const quint16 port = inbound->port();
    auto result = std::make_shared<ProxyResult>();
    result->host = host;
    result->port = port;
    m_proxyResult = result;
    m_proxyThread = QThread::create([result] {
      if (!SystemProxy::available(&result->why)) return;
      result->available = true;
      result->set = SystemProxy::enable(result->host, result->port, &result->why);
    });
    connect(m_proxyThread, &QThread::finished, this, [this, result] {
      if (m_stopped) return;  // stop() took the result over
      logProxyResult(*result);
      m_systemProxySet = result->set;
    });
    m_proxyThread->setParent(this);
    m_proxyThread->start();
    break;  // one system proxy
  }
}

void Engine::logProxyResult(ProxyResult &result) {
  if (result.logged) return;
  result.logged = true;
  const QString &host = result.host;
  const quint16 port = result.port;
  if (!result.available) {
    EngineLog::info(QStringLiteral("system proxy: not set (%1); point programs at %2:%3")
                        .arg(result.why, host)
                        .arg(port));
  } else if (!result.set) {
    EngineLog::error(QStringLiteral("system proxy: %1").arg(result.why));
  } else {
    EngineLog::info(QStringLiteral("system proxy: set to %1:%2").arg(host).arg(port));
  }
}

void Engine::startCapture(const InboundConfig &in, const SessionContext &context) {
  // The proxy inbound goes on working whatever happens here; the control API tells the client how it went.
  m_capture = new CaptureInbound(in, context, this);
  QString error;
  bool denied = false;
  if (m_capture->start(&error, &denied)) {
    if (m_control) m_control->setCapture(QStringLiteral("on"));
    return;
  }
  EngineLog::error(error);
  if (denied) EngineLog::error(QStringLiteral("system-wide mode: not started; the proxy inbound still works"));
  delete m_capture;
  m_capture = nullptr;
  if (m_control) m_control->setCapture(denied ? QStringLiteral("denied") : QStringLiteral("failed"));
}

void Engine::stop() {
  if (m_stopped) return;
  m_stopped = true;
  if (m_capture) m_capture->close();
  for (MixedInbound *inbound : m_inbounds) inbound->close();
  // The control API goes first: a successor engine can take its port at once, and a client never reads
  // "started" from an engine that is on its way out.
  if (m_control) m_control->close();
  if (m_relay) m_relay->stop();
  // Settings being written are finished first, so the restore below is the last word on them.
  if (m_proxyThread) {
    m_proxyThread->wait();
    // A stop that came before the thread's end was handled still says what happened to the desktop.
    logProxyResult(*m_proxyResult);
    m_systemProxySet = m_proxyResult->set;
  }
  QString error;
  if (m_systemProxySet && !SystemProxy::restore(true, &error))
    EngineLog::error(QStringLiteral("system proxy: %1").arg(error));
  else if (m_systemProxySet)
    EngineLog::info(QStringLiteral("system proxy: restored"));
  EngineLog::info(QStringLiteral("engine stopped"));
}
