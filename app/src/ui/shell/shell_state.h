#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

// What the shell, the home page and the tray show of the session and node stores, in one place: it follows
// both stores and every shell view binds to it, so screen tests can set a state directly. The per-second
// figures of a connection (elapsed time and rates) notify through readingChanged alone: a reading each second
// must not re-run every binding on the shell nor rebuild what comes from the other stores.
class ShellState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
  Q_PROPERTY(int vipType READ vipType NOTIFY changed)
  Q_PROPERTY(Tier tier READ tier NOTIFY changed)
  Q_PROPERTY(QString digitalId READ digitalId NOTIFY changed)
  Q_PROPERTY(QString expireDate READ expireDate NOTIFY changed)
  Q_PROPERTY(QString trafficUsageGb READ trafficUsageGb NOTIFY changed)
  Q_PROPERTY(QString trafficTotalGb READ trafficTotalGb NOTIFY changed)
  Q_PROPERTY(bool showBadge READ showBadge NOTIFY changed)
  Q_PROPERTY(int ticketNum READ ticketNum NOTIFY changed)
  Q_PROPERTY(QVariantList trafficList READ trafficList NOTIFY changed)
  Q_PROPERTY(bool connected READ connected NOTIFY changed)
  // A connect or disconnect is under way, whoever started it (home page, tray, node screens).
  Q_PROPERTY(bool switching READ switching NOTIFY changed)
  // The tunnel is on but the node did not answer the last look, or a recovery runs; never "connected" then.
  Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY changed)
  Q_PROPERTY(QString fastestCode READ fastestCode NOTIFY changed)
  Q_PROPERTY(QString fastestName READ fastestName NOTIFY changed)
  Q_PROPERTY(int fastestSpeed READ fastestSpeed NOTIFY changed)
  Q_PROPERTY(int fastestSignal READ fastestSignal NOTIFY changed)
  Q_PROPERTY(QString version READ version CONSTANT)

 public:
  // Membership level as the screens label it: vipType 0 or 1 free, 2 VIP, 3 and above SVIP.
  enum Tier { Free, Vip, Svip };
  Q_ENUM(Tier)

  struct Snapshot {
    bool signedIn = false;
    int vipType = 0;
    QString digitalId;
    QString expireDate;
    QString trafficUsageGb;
    QString trafficTotalGb;
    bool showBadge = false;
    int ticketNum = 0;
    QVariantList trafficList;  // maps with "report_date", "down_link", "up_link"
    bool connected = false;
    bool switching = false;
    bool disconnecting = false;  // the switch under way is a disconnect
    bool reconnecting = false;
    int connectionDuration = 0;  // seconds since the tunnel came up
    qint64 up = 0;               // bytes per second through the tunnel
    qint64 down = 0;
    bool autoSelected = true;
    QString fastestCode;  // the fastest valid measurement of the whole catalogue; "" when none
    QString fastestName;
    int fastestSpeed = 0;

    bool operator==(const Snapshot &) const = default;
    bool sameReading(const Snapshot &o) const {
      return connectionDuration == o.connectionDuration && up == o.up && down == o.down;
    }
  };

  static ShellState *instance();
  static ShellState *create(QQmlEngine *, QJSEngine *);

  static Tier tierFor(int vipType) { return vipType <= 1 ? Free : vipType == 2 ? Vip : Svip; }
  // Signal strength 0 to 4 of a reach time in milliseconds (0 and below, or above 400, is 0).
  Q_INVOKABLE static int signalLevel(int speedMs);

  const Snapshot &snapshot() const { return m_s; }
  // Takes a state: emits changed when anything but the reading differs, readingChanged when the reading
  // (connectionDuration, up, down) does, nothing when it is the state held.
  void apply(const Snapshot &s);
  // The state the session and node stores hold now.
  static Snapshot fromStores();

  bool signedIn() const { return m_s.signedIn; }
  int vipType() const { return m_s.vipType; }
  Tier tier() const { return tierFor(m_s.vipType); }
  QString digitalId() const { return m_s.digitalId; }
  QString expireDate() const { return m_s.expireDate; }
  QString trafficUsageGb() const { return m_s.trafficUsageGb; }
  QString trafficTotalGb() const { return m_s.trafficTotalGb; }
  bool showBadge() const { return m_s.showBadge; }
  int ticketNum() const { return m_s.ticketNum; }
  QVariantList trafficList() const { return m_s.trafficList; }
  bool connected() const { return m_s.connected; }
  bool switching() const { return m_s.switching; }
  bool reconnecting() const { return m_s.reconnecting; }
  bool autoSelected() const { return m_s.autoSelected; }
  QString fastestCode() const { return m_s.fastestCode; }
  QString fastestName() const { return m_s.fastestName; }
  int fastestSpeed() const { return m_s.fastestSpeed; }
  int fastestSignal() const { return signalLevel(m_s.fastestSpeed); }
  QString version() const;

 signals:
  void changed();
  void readingChanged();

 private:
  explicit ShellState(QObject *parent = nullptr);
  Snapshot m_s;
};
