#include "ui/shell/shell_state.h"

#include "deployment.h"
#include "store/node_provider.h"
#include "store/speed_table.h"
#include "store/user_info_provider.h"
#include "utils/link_health.h"

ShellState::ShellState(QObject *parent) : QObject(parent) {
  m_s = fromStores();
  auto follow = [this] { apply(fromStores()); };
  connect(UserInfoProvider::instance(), &UserInfoProvider::changed, this, follow);
  connect(NodeProvider::instance(), &NodeProvider::changed, this, follow);
  // The reading of each second takes only its own figures from the store.
  connect(NodeProvider::instance(), &NodeProvider::readingChanged, this, [this] {
    const NodeProvider *nodes = NodeProvider::instance();
    Snapshot s = m_s;
    s.connectionDuration = nodes->connectionDuration();
    s.up = nodes->up();
    s.down = nodes->down();
    apply(s);
  });
}

ShellState::Snapshot ShellState::fromStores() {
  const UserInfoProvider *users = UserInfoProvider::instance();
  const NodeProvider *nodes = NodeProvider::instance();
  const UserInfoType user = users->userInfo();
  Snapshot s;
  s.signedIn = users->isLogin();
  s.vipType = user.vipType;
  s.digitalId = user.digitalId;
  s.expireDate = user.expireDate;
  s.trafficUsageGb = user.trafficUsageGb;
  s.trafficTotalGb = user.trafficTotalGb;
  s.showBadge = users->showBadge();
  s.ticketNum = users->ticketNum();
  for (const TrafficStatTypeList &record : users->internetTrafficList())
    s.trafficList << record.toOriginalMap();
  s.reconnecting = nodes->connectionState() == NodeProvider::Reconnecting;
  // Never "connected" while the last look at the node failed, the disconnect that may follow included.
  s.connected = nodes->isOn() && !s.reconnecting && !LinkHealth::instance()->lastProbeFailed();
  s.switching = nodes->connectionState() == NodeProvider::Connecting ||
                nodes->connectionState() == NodeProvider::Disconnecting;
  s.disconnecting = nodes->connectionState() == NodeProvider::Disconnecting;
  s.connectionDuration = nodes->connectionDuration();
  s.up = nodes->up();
  s.down = nodes->down();
  s.autoSelected = nodes->checkNode().id == 0;
  const NodeSpeedMapType fastest = nodes->minSpeedNode();
  s.fastestCode = fastest.countryCode;
  s.fastestName = fastest.countryName;
  s.fastestSpeed = fastest.speed;
  return s;
}

ShellState *ShellState::instance() {
  static ShellState *state = new ShellState();
  return state;
}

ShellState *ShellState::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

int ShellState::signalLevel(int speedMs) { return SpeedTable::signalLevel(speedMs); }

void ShellState::apply(const Snapshot &s) {
  // The stores notify on every poll answer, most of which change nothing the shell shows; each notification
  // here re-evaluates every binding on the shell, and some (a border's colour) mark their item dirty even when
  // the value is the same, so the window would draw a frame for nothing.
  const bool reading = !s.sameReading(m_s);
  Snapshot rest = s;
  rest.connectionDuration = m_s.connectionDuration;
  rest.up = m_s.up;
  rest.down = m_s.down;
  const bool state = !(rest == m_s);
  if (!reading && !state) return;
  m_s = s;
  if (state) emit changed();
  if (reading) emit readingChanged();
}

QString ShellState::version() const { return QString::fromLatin1(deployment::kClientVersion); }
