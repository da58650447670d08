#include "store/node_provider.h"

#include <qcoro/qcorosignal.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

#include "api/basic/public_api.h"
#include "api/mode/node_api.h"
#include "platform/preferences.h"
#include "platform/test_connection.h"

namespace {

const QString kNode = QStringLiteral("node");
const QString kCollectNode = QStringLiteral("collectNode");
const QString kGlobalAgent = QStringLiteral("globalAgent");
const QString kGlobalAgentTip = QStringLiteral("globalAgentTip");
const QString kCountry = QStringLiteral("country");
const QString kConnectNodeId = QStringLiteral("connectNodeId");
const QString kAppConnectTime = QStringLiteral("app_connect_time");
// A single missed reading can be a slow answer; two in a row (two seconds) mean the engine is gone.
constexpr int kLostAfterMissedReadings = 2;

NodeProvider::StopLink &stopLinkHook() {
  static NodeProvider::StopLink hook = nullptr;
  return hook;
}

NodeProvider::ReadTraffic &readTrafficHook() {
  static NodeProvider::ReadTraffic hook = nullptr;
  return hook;
}

QString &countryFile() {
  static QString path = QStringLiteral(":/assets/country.json");
  return path;
}

}  // namespace

NodeProvider::NodeProvider(QObject *parent) : QObject(parent) {}

NodeProvider *NodeProvider::instance() {
  static NodeProvider *store = new NodeProvider();
  return store;
}

void NodeProvider::setStopLink(StopLink stopLink) { stopLinkHook() = stopLink; }

void NodeProvider::setReadTraffic(ReadTraffic readTraffic) { readTrafficHook() = readTraffic; }

QCoro::Task<void> NodeProvider::callStopLink() {
  if (stopLinkHook()) co_await stopLinkHook()();
}

void NodeProvider::setCountryFile(const QString &path) { countryFile() = path; }

void NodeProvider::resetForTests() {
  if (m_timer) m_timer->stop();
  m_nodeList.clear();
  m_catalogueLoaded = false;
  m_checkNode = {};
  m_collectNodeList.clear();
  m_globalAgent = false;
  m_globalAgentTip = false;
  m_globalForced = false;
  m_regionKnown = false;
  m_country = {};
  m_speeds.clear();
  ++m_catalogueGeneration;
  m_isOn = false;
  m_state = Disconnected;
  m_connectTime = {};
  m_connectionDuration = 0;
  m_up = m_down = 0;
  m_connectNodeId = 0;
  m_missedReadings = 0;
  m_engineLost = false;
}

QCoro::Task<int> NodeProvider::init() {
  QPointer<NodeProvider> self(this);
  auto &prefs = Preferences::instance();
  // 1. Region: the stored one, else the one of the caller's address (not stored).
  if (prefs.contains(kCountry)) {
    m_country = CountryType::fromMap(Record::parseObject(prefs.getString(kCountry)));
  } else {
    const auto info = co_await PublicApi::getIpInfo();
    if (!self) co_return 0;
    m_country = info.ok() ? getCountryByIsoA2(info.data.country) : CountryType{};
  }
  m_regionKnown = true;
  // 2.
  m_connectNodeId = prefs.getInt(kConnectNodeId, 0);
  // 3.
  co_await setNodeList(false);
  if (!self) co_return 0;
  // 4. The stored mode, then the region's rule (now that the region is known).
  initGlobalAgent();
  applyRegionRule();
  // 5.
  getPrefsCollectNodeList();
  // 6. A stored selection survives only if the catalogue still lists it.
  const QString stored = prefs.getString(kNode);
  if (!stored.isEmpty()) {
    const CheckNodeType node = CheckNodeType::fromMap(Record::parseObject(stored));
    m_checkNode = catalogueHasNode(node.id) ? node : CheckNodeType{};
  }
  emit changed();
  co_return m_connectNodeId;
}

bool NodeProvider::catalogueHasNode(int nodeId) const {
  for (const auto &group : m_nodeList) {
    for (const auto &country : group.countries) {
      for (const auto &node : country.nodes) {
        if (node.id == nodeId) return true;
      }
    }
  }
  return false;
}

QCoro::Task<void> NodeProvider::setNodeList(bool reload) {
  QPointer<NodeProvider> self(this);
  const int request = ++m_catalogueRequest;
  auto asked = NodeApi::getNodeList(m_country.isoA2);
  emit catalogueRequested();
  const auto answer = co_await asked;
  // Only the latest request's answer counts: an older one may be in the language before a switch.
  if (!self || request != m_catalogueRequest) co_return;
  m_catalogueLoaded = true;
  if (answer.ok()) {
    ++m_catalogueGeneration;
    m_nodeList = answer.data.groups;
    if (!m_isOn) {
      // A running pass notices the new catalogue and hands over to a follow-up pass over this one.
      m_speeds.clear();
      getNodeSpeed();  // the catalogue shows before its speeds arrive
    } else {
      dropSpeedsOutsideCatalogue();
    }
  } else if (!m_nodeList.isEmpty()) {
    emit catalogueRefreshFailed();  // the last good catalogue stays
  }
  if (reload) emit changed();
}

namespace {

// One reach test of a node: the ping for UDP nodes, a bounded TCP connect for the rest; 0 for no answer.
QCoro::Task<int> measureNode(NodeListTypeGroupsCountriesNodes node) {
  if (node.protocol == QLatin1String("hysteria2")) co_return co_await TestConnection::testUDPConnection(node.ip);
  bool ok = false;
  const int port = node.port.toInt(&ok, 10);
  if (!ok) co_return 0;
  const QString host = node.ip;
  co_return co_await TestConnection::testTCPConnection(host, port);
}

}  // namespace

// What the workers of one round share: the round's distinct nodes, the next one to take, the speeds so far.
struct NodeProvider::SpeedRound {
  int generation = 0;
  QList<NodeListTypeGroupsCountriesNodes> nodes;
  qsizetype next = 0;
  QHash<int, int> speeds;
  bool superseded = false;
};

QCoro::Task<void> NodeProvider::speedWorker(std::shared_ptr<SpeedRound> round) {
  QPointer<NodeProvider> self(this);
  while (!round->superseded && round->next < round->nodes.size()) {
    const NodeListTypeGroupsCountriesNodes node = round->nodes.at(round->next++);
    const int speed = co_await measureNode(node);
    if (!self) co_return;
    if (round->generation != m_catalogueGeneration) {
      round->superseded = true;  // the other workers stop at their next node
      co_return;
    }
    round->speeds.insert(node.id, speed);
  }
}

QCoro::Task<void> NodeProvider::getNodeSpeed() {
  QPointer<NodeProvider> self(this);
  if (m_measuring) {
    co_await qCoro(this, &NodeProvider::speedPassFinished);
    co_return;
  }
  m_measuring = true;
  // Each round measures the catalogue of its start into a table of its own; the round's table replaces
  // the store's only if no newer catalogue arrived meanwhile, else the next round measures the newer one.
  for (;;) {
    auto round = std::make_shared<SpeedRound>();
    round->generation = m_catalogueGeneration;
    const QList<NodeListTypeGroups> catalogue = m_nodeList;
    // A node listed in several groups is one server: it is tested once per round.
    QSet<int> seen;
    for (const auto &group : catalogue) {
      for (const auto &country : group.countries) {
        for (const auto &node : country.nodes) {
          if (!seen.contains(node.id)) {
            seen.insert(node.id);
            round->nodes << node;
          }
        }
      }
    }
    // Every test is bounded (2 s); with kParallelSpeedTests at once a pass over many silent nodes costs a
    // fraction of one test per node.
    std::vector<QCoro::Task<void>> workers;
    const qsizetype count = std::min<qsizetype>(kParallelSpeedTests, round->nodes.size());
    for (qsizetype i = 0; i < count; ++i) workers.push_back(speedWorker(round));
    for (QCoro::Task<void> &worker : workers) co_await worker;
    if (!self) co_return;
    if (!round->superseded && round->generation == m_catalogueGeneration) {
      SpeedTable measured;
      for (const auto &group : catalogue) {
        for (const auto &country : group.countries) {
          for (const auto &node : country.nodes) {
            NodeSpeedMapType record;
            record.countryCode = country.code;
            record.countryName = country.name;
            record.name = node.name;
            record.speed = round->speeds.value(node.id);
            record.vipType = node.vipType;
            measured.insert(node.id, record);
          }
        }
      }
      m_speeds = measured;
      break;
    }
    // The catalogue changed. While connected the old measurements stay (catalogue loads do not measure
    // then); otherwise measure the newest catalogue.
    if (m_isOn) break;
  }
  m_measuring = false;
  emit changed();
  emit speedPassFinished();
}

void NodeProvider::dropSpeedsOutsideCatalogue() {
  // Kept measurements take the names of the new catalogue (it may be worded in another language now).
  QHash<int, NodeSpeedMapType> named;
  for (const auto &group : m_nodeList) {
    for (const auto &country : group.countries) {
      for (const auto &node : country.nodes) {
        NodeSpeedMapType &r = named[node.id];
        r.countryCode = country.code;
        r.countryName = country.name;
        r.name = node.name;
        r.vipType = node.vipType;
      }
    }
  }
  SpeedTable kept;
  for (const int id : m_speeds.ids()) {
    const auto it = named.constFind(id);
    if (it == named.cend()) continue;
    NodeSpeedMapType record = *it;
    record.speed = m_speeds.value(id).speed;
    kept.insert(id, record);
  }
  m_speeds = kept;
}

QVariantMap NodeProvider::nodeSpeedCountryListMap() const {
  QVariantMap out;
  const auto byCountry = m_speeds.nodeSpeedCountryList();
  for (auto it = byCountry.cbegin(); it != byCountry.cend(); ++it) {
    QVariantList list;
    for (const auto &r : it.value()) list << QVariant::fromValue(r);
    out.insert(it.key(), list);
  }
  return out;
}

CheckNodeType NodeProvider::initCheckNodeType(const NodeListTypeGroupsCountriesNodes &node,
                                              const QString &countryCode) const {
  CheckNodeType check = CheckNodeType::fromMap(node.toOriginalMap());
  check.country_code = countryCode;
  return check;
}

QCoro::Task<NodeProvider::CheckNodeOutcome> NodeProvider::setCheckNode(NodeListTypeGroupsCountriesNodes node,
                                                                       QString countryCode, int vipType) {
  QPointer<NodeProvider> self(this);
  if (node.id == m_checkNode.id) co_return CheckNodeOutcome{};
  if (node.id != 0 && vipType < node.vipType) {
    co_return CheckNodeOutcome{CheckNodeOutcome::NeedsUpgrade, node.vipType};
  }
  m_checkNode = node.id != 0 ? initCheckNodeType(node, countryCode) : CheckNodeType{};
  const CheckNodeType chosen = m_checkNode;
  if (m_isOn) co_await callStopLink();
  if (!self) co_return CheckNodeOutcome{CheckNodeOutcome::Selected};
  emit changed();
  Preferences::instance().setString(kNode, chosen.toOriginalJson());
  co_return CheckNodeOutcome{CheckNodeOutcome::Selected};
}

void NodeProvider::selectAutomatic(int vipType) {
  setCheckNode(NodeListTypeGroupsCountriesNodes{}, QStringLiteral("CN"), vipType);
}

void NodeProvider::reload() { setNodeList(true); }

void NodeProvider::writeCollectNodeList() {
  QJsonArray array;
  for (const auto &node : m_collectNodeList) array.append(node.toOriginalJson());
  Preferences::instance().setString(kCollectNode,
                                    QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

void NodeProvider::setCollectNodeList(const CheckNodeType &node, const QString &action) {
  if (action == QLatin1String("add")) {
    m_collectNodeList << node;
  } else {
    m_collectNodeList.removeIf([&](const CheckNodeType &n) { return n.id == node.id; });
  }
  writeCollectNodeList();
  emit changed();
}

bool NodeProvider::isCollected(int nodeId) const {
  for (const auto &n : m_collectNodeList) {
    if (n.id == nodeId) return true;
  }
  return false;
}

QList<CheckNodeType> NodeProvider::getPrefsCollectNodeList() {
  const QString text = Preferences::instance().getString(kCollectNode, QStringLiteral("[]"));
  const QJsonArray stored = QJsonDocument::fromJson(text.toUtf8()).array();
  QList<CheckNodeType> kept;
  for (const QJsonValue &entry : stored) {
    QVariantMap map;
    if (entry.isString()) {
      map = Record::parseObject(entry.toString());
    } else if (entry.isObject()) {
      map = entry.toObject().toVariantMap();
    } else {
      continue;
    }
    const CheckNodeType node = CheckNodeType::fromMap(map);
    if (catalogueHasNode(node.id)) kept << node;
  }
  m_collectNodeList = kept;
  writeCollectNodeList();
  return kept;
}

void NodeProvider::setGlobalAgent(bool value) {
  m_globalAgent = value;
  m_globalForced = false;
  Preferences::instance().setBool(kGlobalAgent, value);
  emit changed();
}

void NodeProvider::initGlobalAgent() {
  m_globalAgentTip = Preferences::instance().getBool(kGlobalAgentTip, false);
  m_globalAgent = Preferences::instance().getBool(kGlobalAgent, false);
  m_globalForced = false;
}

bool NodeProvider::applyRegionRule() {
  if (!m_regionKnown) return false;
  if (m_country.isoA2.isEmpty()) {
    if (!m_globalAgent) {
      m_globalAgent = true;
      m_globalForced = true;
      emit changed();
    }
  } else if (m_globalForced) {
    m_globalAgent = Preferences::instance().getBool(kGlobalAgent, false);
    m_globalForced = false;
    emit changed();
  }
  return true;
}

void NodeProvider::setGlobalAgentTip() {
  m_globalAgentTip = true;
  Preferences::instance().setBool(kGlobalAgentTip, true);
  emit changed();
}

void NodeProvider::setCountry(const CountryType &country) {
  m_country = country;
  m_regionKnown = true;
  Preferences::instance().setString(kCountry, country.toOriginalJson());
  applyRegionRule();
  emit changed();
}

QList<CountryType> NodeProvider::getCountry() const {
  QFile file(countryFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QVariantMap root = Record::parseObject(QString::fromUtf8(file.readAll()));
  return Record::listFromVariant<CountryType>(root.value(QStringLiteral("countries")));
}

CountryType NodeProvider::getCountryByIsoA2(const QString &isoA2) const {
  for (const auto &c : getCountry()) {
    if (c.isoA2 == isoA2) return c;
  }
  return {};
}

QString NodeProvider::showVipTypeName(int level) const {
  switch (level) {
    case 1:
      return tr("免费");
    case 2:
      return QStringLiteral("VIP");
    case 3:
      return QStringLiteral("SVIP");
    default:
      return {};
  }
}

void NodeProvider::setConnectNodeId(int nodeId) {
  m_connectNodeId = nodeId;
  Preferences::instance().setInt(kConnectNodeId, nodeId);
}

void NodeProvider::setConnectionState(ConnectionState state) {
  if (m_state == state) return;
  m_state = state;
  emit changed();
}

void NodeProvider::startTimer(int nodeId) {
  m_isOn = true;
  m_state = Connected;
  m_connectTime = QDateTime::currentDateTime();
  setConnectNodeId(nodeId);
  NodeApi::postDevicConnect(nodeId);
  m_connectionDuration = 0;
  m_missedReadings = 0;
  m_engineLost = false;
  Preferences::instance().setString(
      kAppConnectTime, m_connectTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + "000");
  if (!m_timer) {
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &NodeProvider::tick);
  }
  m_timer->start();
  emit changed();
  emit readingChanged();
}

void NodeProvider::tick() {
  ++m_connectionDuration;
  QPointer<NodeProvider> self(this);
  if (!readTrafficHook()) return;
  [](QPointer<NodeProvider> self) -> QCoro::Task<> {
    Traffic traffic;
    try {
      traffic = co_await readTrafficHook()();
    } catch (...) {
      co_return;  // a malformed reading is skipped; the next tick asks again
    }
    // A reading that arrives after the disconnect must not bring old figures back.
    if (!self || !self->m_isOn) co_return;
    if (!traffic.reached) {
      // Only a running connection can lose its engine; a disconnect under way stops it on purpose.
      if ((self->m_state != Connected && self->m_state != Reconnecting) || self->m_engineLost) co_return;
      if (++self->m_missedReadings >= kLostAfterMissedReadings) {
        self->m_engineLost = true;
        self->m_up = self->m_down = 0;
        emit self->changed();
        emit self->readingChanged();
        emit self->engineLost();
      }
      co_return;
    }
    self->takeReading(traffic.up, traffic.down);
  }(self);
}

void NodeProvider::takeReading(qlonglong up, qlonglong down) {
  m_missedReadings = 0;
  m_up = up;
  m_down = down;
  emit readingChanged();
}

QCoro::Task<void> NodeProvider::stopTimer() {
  QPointer<NodeProvider> self(this);
  co_await NodeApi::postDevicDisconnect(m_connectNodeId);
  if (!self) co_return;
  m_isOn = false;
  m_up = m_down = 0;
  m_connectionDuration = 0;
  m_connectTime = {};
  setConnectNodeId(0);
  if (m_timer) m_timer->stop();
  Preferences::instance().setString(kAppConnectTime, QString());
  emit changed();
  emit readingChanged();
}
