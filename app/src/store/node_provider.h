#pragma once

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "records/check_node_type.h"
#include "records/country_type.h"
#include "records/node_list_type_groups.h"
#include "records/node_speed_map_type.h"
#include "records/traffic.h"
#include "store/speed_table.h"

// The node catalogue and everything the user chose about nodes: the selected node (or "automatic"), the
// favourites, the routing mode, the region, the measured speeds, and the state of the connection.
class NodeProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(QList<NodeListTypeGroups> nodeList READ nodeList NOTIFY changed)
  Q_PROPERTY(CheckNodeType checkNode READ checkNode NOTIFY changed)
  Q_PROPERTY(QList<CheckNodeType> collectNodeList READ collectNodeList NOTIFY changed)
  Q_PROPERTY(bool globalAgent READ globalAgent NOTIFY changed)
  Q_PROPERTY(bool globalAgentTip READ globalAgentTip NOTIFY changed)
  Q_PROPERTY(CountryType country READ country NOTIFY changed)
  Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
  Q_PROPERTY(ConnectionState connectionState READ connectionState NOTIFY changed)
  // The per-second figures of a connection notify on their own (readingChanged), not through `changed`.
  Q_PROPERTY(int connectionDuration READ connectionDuration NOTIFY readingChanged)
  Q_PROPERTY(qlonglong up READ up NOTIFY readingChanged)
  Q_PROPERTY(qlonglong down READ down NOTIFY readingChanged)
  Q_PROPERTY(int connectNodeId READ connectNodeId NOTIFY changed)
  Q_PROPERTY(QDateTime connectTime READ connectTime NOTIFY changed)
  Q_PROPERTY(NodeSpeedMapType minSpeedNode READ minSpeedNode NOTIFY changed)
  Q_PROPERTY(QVariantMap nodeSpeedCountryList READ nodeSpeedCountryListMap NOTIFY changed)
  Q_PROPERTY(bool measuring READ measuring NOTIFY changed)
  // False until the first catalogue answer (good or not) of this run or session arrived.
  Q_PROPERTY(bool catalogueLoaded READ catalogueLoaded NOTIFY changed)

 public:
  enum ConnectionState {
    // Start-up, the end of a disconnect, or a failed connect. Left by connectV.
    Disconnected,
    // connectV is choosing a node, fetching its configuration and waiting for the engine. Left for
    // Connected when the engine reports it started, or back to Disconnected on any failure.
    Connecting,
    // Entered by startTimer. Left through stopLink, or for Reconnecting.
    Connected,
    // stopLink is reporting the disconnect and stopping the engine; ends in Disconnected.
    Disconnecting,
    // Still on, but the last look at the node failed or a recovery runs (utils/link_health.h); back to
    // Connected when the node answers again, or through stopLink to Disconnected.
    Reconnecting,
  };
  Q_ENUM(ConnectionState)

  static NodeProvider *instance();

  // Start-up loading; returns the node the previous run left connected (0 when none).
  QCoro::Task<int> init();
  // Fetches the catalogue for the region; notifies only when `reload`.
  QCoro::Task<void> setNodeList(bool reload = false);
  // What a selection came to. A refusal leaves the selection as it was; the node screens then show the
  // membership prompt for `requiredLevel`.
  struct CheckNodeOutcome {
    enum Result { Unchanged, Selected, NeedsUpgrade };
    Result result = Unchanged;
    int requiredLevel = 0;
  };
  // Selects a node (id 0: automatic) unless the user's level is too low for it; disconnects a running tunnel.
  QCoro::Task<CheckNodeOutcome> setCheckNode(NodeListTypeGroupsCountriesNodes node, QString countryCode,
                                             int vipType);
  Q_INVOKABLE CheckNodeType initCheckNodeType(const NodeListTypeGroupsCountriesNodes &node,
                                              const QString &countryCode) const;
  Q_INVOKABLE void setCollectNodeList(const CheckNodeType &node, const QString &action);
  QList<CheckNodeType> getPrefsCollectNodeList();
  // The user's choice of mode: stored, and kept over any mode the region forced.
  Q_INVOKABLE void setGlobalAgent(bool value);
  void initGlobalAgent();
  // Rule mode needs a region. Once the region is known and there is none, the store runs in global mode
  // for this run without storing it, so the user's stored choice is back when a region is known again.
  // Returns false while the region is not known yet (the start-up has not read or asked for it).
  bool applyRegionRule();
  bool regionKnown() const { return m_regionKnown; }
  Q_INVOKABLE void setGlobalAgentTip();
  Q_INVOKABLE void setCountry(const CountryType &country);
  Q_INVOKABLE QList<CountryType> getCountry() const;
  Q_INVOKABLE CountryType getCountryByIsoA2(const QString &isoA2) const;
  Q_INVOKABLE QString showVipTypeName(int level) const;

  // QML entry points of the operations above.
  Q_INVOKABLE void reload();
  Q_INVOKABLE void selectAutomatic(int vipType);
  Q_INVOKABLE bool isCollected(int nodeId) const;

  // Speeds.
  // Measures every distinct catalogue node once (a node listed in several groups is tested once), up to
  // kParallelSpeedTests at a time, each test bounded. A call while a pass runs waits for that pass instead of
  // starting a second one. When the catalogue changes during a pass, the running pass stops writing, and
  // one follow-up pass measures the newest catalogue; the table then holds exactly that catalogue's nodes
  // and waiters resume only then.
  QCoro::Task<void> getNodeSpeed();
  static constexpr int kParallelSpeedTests = 8;
  const SpeedTable &speedTable() const { return m_speeds; }
  SpeedTable &speedTable() { return m_speeds; }
  Q_INVOKABLE int speedOf(int nodeId) const { return m_speeds.value(nodeId).speed; }
  Q_INVOKABLE int getFastestNodeId(int vipType) const { return m_speeds.getFastestNodeId(vipType); }
  Q_INVOKABLE int getMinSpeedByCountry(const QString &code) const {
    return m_speeds.getMinSpeedByCountry(code);
  }
  Q_INVOKABLE int signalLevel(int speed) const { return SpeedTable::signalLevel(speed); }
  Q_INVOKABLE QString signalIcon(int speed) const { return SpeedTable::signalIcon(speed); }
  NodeSpeedMapType minSpeedNode() const { return m_speeds.findMinValidSpeedNode(); }
  QVariantMap nodeSpeedCountryListMap() const;
  bool measuring() const { return m_measuring; }
  bool catalogueLoaded() const { return m_catalogueLoaded; }

  // Connection side.
  void startTimer(int nodeId);
  QCoro::Task<void> stopTimer();
  void setConnectNodeId(int nodeId);
  void setConnectionState(ConnectionState state);

  QList<NodeListTypeGroups> nodeList() const { return m_nodeList; }
  CheckNodeType checkNode() const { return m_checkNode; }
  QList<CheckNodeType> collectNodeList() const { return m_collectNodeList; }
  bool globalAgent() const { return m_globalAgent; }
  bool globalAgentTip() const { return m_globalAgentTip; }
  CountryType country() const { return m_country; }
  bool isOn() const { return m_isOn; }
  ConnectionState connectionState() const { return m_state; }
  int connectionDuration() const { return m_connectionDuration; }
  qlonglong up() const { return m_up; }
  qlonglong down() const { return m_down; }
  int connectNodeId() const { return m_connectNodeId; }
  // The engine's traffic reading of this second (bytes per second each way): stores it with the elapsed time
  // and emits readingChanged only, so what shows neither the figures nor the time is not woken each second.
  void takeReading(qlonglong up, qlonglong down);
  QDateTime connectTime() const { return m_connectTime; }
  bool catalogueHasNode(int nodeId) const;

  // What the store needs of the connection controller and the engine, handed in at wiring time so the store
  // depends on neither: stopping a running tunnel (node changes, sign-out, forced disconnects) and the
  // engine's traffic reading for the one-second tick.
  using StopLink = QCoro::Task<void> (*)();
  using ReadTraffic = QCoro::Task<Traffic> (*)();
  static void setStopLink(StopLink stopLink);
  static void setReadTraffic(ReadTraffic readTraffic);
  static QCoro::Task<void> callStopLink();
  // Where the region list is read; tests point it at a fixture.
  static void setCountryFile(const QString &path);
  // Forgets everything in memory (tests start each case from a fresh store).
  void resetForTests();

 signals:
  void changed();
  // connectionDuration, up or down changed: once a second while connected, and when a connection starts or
  // ends (`changed` is emitted then as well).
  void readingChanged();
  void speedPassFinished();
  // While connected, the engine stopped answering its control API: two one-second readings in a row found no
  // engine. Emitted once per connection; the wiring runs the disconnect path and tells the user.
  void engineLost();
  // A refresh of the catalogue failed; the last good one stays. A first load that fails has nothing to
  // keep and says nothing here (start-up reports an unreachable service).
  void catalogueRefreshFailed();
  // A catalogue request has just been started (its answer comes later).
  void catalogueRequested();

 private:
  explicit NodeProvider(QObject *parent = nullptr);
  void writeCollectNodeList();
  void tick();
  // While connected a new catalogue is not measured; the speeds of nodes it no longer lists go.
  void dropSpeedsOutsideCatalogue();
  struct SpeedRound;
  // Takes the round's next untested node until none is left or a newer catalogue arrived.
  QCoro::Task<void> speedWorker(std::shared_ptr<SpeedRound> round);

  QList<NodeListTypeGroups> m_nodeList;
  CheckNodeType m_checkNode;
  QList<CheckNodeType> m_collectNodeList;
  bool m_globalAgent = false;
  bool m_globalAgentTip = false;
  // Global mode forced by a missing region, not chosen by the user.
  bool m_globalForced = false;
  bool m_regionKnown = false;
  CountryType m_country;
  SpeedTable m_speeds;
  bool m_measuring = false;
  // Bumped by every catalogue that arrives; a pass over an older catalogue leaves the table to the newer
  // one and a follow-up pass measures it.
  int m_catalogueGeneration = 0;
  int m_catalogueRequest = 0;
  bool m_catalogueLoaded = false;

  bool m_isOn = false;
  ConnectionState m_state = Disconnected;
  QDateTime m_connectTime;
  int m_connectionDuration = 0;
  qlonglong m_up = 0;
  qlonglong m_down = 0;
  int m_connectNodeId = 0;
  QTimer *m_timer = nullptr;
  // Readings in a row that found no engine; engineLost once it reaches kLostAfterMissedReadings.
  int m_missedReadings = 0;
  bool m_engineLost = false;
};
