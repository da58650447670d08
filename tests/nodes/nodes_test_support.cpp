/*
 * Implements the helpers that the node QML tests call through NodesTest. The constructor loads the
 * catalogue fixture, gives every node the loopback service's port, makes that service the active
 * API, installs a scripted engine backend and answers the device connect and disconnect paths.
 * reset() prepares each test by clearing the stores and preferences and serving the catalogue
 * again. It then loads the catalogue into NodeProvider in a detached coroutine and emits done()
 * when that load is finished; the other helpers act on the loaded catalogue.
 */
#include "nodes_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQuickWindow>

#include "api/api_state.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "utils/connect_v.h"

namespace {
// The engine as a running tunnel would answer; nothing is started.
Sbox::Backend scriptedEngine() {
  Sbox::Backend b;
  // Every backend call completes at once: start and stop do nothing, the service reports itself
  // started, and links yields an empty SboxLink.
  b.startService = [](QString, bool, QString, QString) -> QCoro::Task<void> { co_return; };
  b.stopService = []() -> QCoro::Task<void> { co_return; };
  b.serviceStarted = []() -> QCoro::Task<bool> { co_return true; };
  b.links = []() -> QCoro::Task<SboxLink> { co_return SboxLink{}; };
  return b;
}

// Wraps data in the code/msg/data envelope with code 200 and msg "ok".
StandInServer::Reply ok(const QVariant &data) {
  return StandInServer::json(QVariantMap{{QStringLiteral("code"), 200},
                                         {QStringLiteral("msg"), QStringLiteral("ok")},
                                         {QStringLiteral("data"), data}});
}
}  // namespace

NodesTestSupport::NodesTestSupport(QObject *parent) : QObject(parent) {
  m_service.fallback = StandInServer::json("{}", 404);  // every path without an answer
  QFile file(QStringLiteral(NODES_FIXTURE_DIR "/catalogue.json"));
  // If the file cannot be read, fromJson gets no data and the fixture map ends up empty.
  file.open(QIODevice::ReadOnly);
  m_fixture = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
  // Every node points at the loopback service itself, so the measurement the catalogue starts ends at
  // once instead of waiting out refused connections.
  QVariantMap tree = m_fixture.value(QStringLiteral("tree")).toMap();
  QVariantList groups = tree.value(QStringLiteral("groups")).toList();
  // The maps and lists inside a QVariant are handled as copies, so each level is changed and then
  // written back: node into country, country into group, groups into tree, tree into the fixture.
  for (QVariant &g : groups) {
    QVariantMap group = g.toMap();
    QVariantList countries = group.value(QStringLiteral("countries")).toList();
    for (QVariant &c : countries) {
      QVariantMap country = c.toMap();
      QVariantList nodes = country.value(QStringLiteral("nodes")).toList();
      for (QVariant &n : nodes) {
        QVariantMap node = n.toMap();
        node.insert(QStringLiteral("port"), QString::number(m_service.port()));
        n = node;
      }
      country.insert(QStringLiteral("nodes"), nodes);
      c = country;
    }
    group.insert(QStringLiteral("countries"), countries);
    g = group;
  }
  tree.insert(QStringLiteral("groups"), groups);
  m_fixture.insert(QStringLiteral("tree"), tree);
  ApiState::setActiveApi(m_service.base());
  Sbox::setBackend(scriptedEngine());
  m_service.answer("/api/user/device/connect", ok(QVariant()));
  m_service.answer("/api/user/device/disconnect", ok(QVariant()));
}

void NodesTestSupport::reset(bool groups) {
  NodeProvider *np = NodeProvider::instance();
  np->resetForTests();
  UserInfoProvider::instance()->resetForTests();
  // Drops the stored selection, favourites, mode, mode notice, region and connected node id, so
  // each test starts with none of them.
  for (const char *key : {"node", "collectNode", "globalAgent", "globalAgentTip", "country", "connectNodeId"})
    Preferences::instance().remove(QString::fromLatin1(key));
  // Clearing the log makes requestsFor count only requests made after this reset.
  m_service.clearRequests();
  m_service.answer("/api/server/node/tree", ok(m_fixture.value(QStringLiteral("tree"))));
  // With groups false the group path gets the 404 fallback set in the constructor.
  if (groups)
    m_service.answer("/api/server/node/group", ok(m_fixture.value(QStringLiteral("groups"))));
  else
    m_service.forget("/api/server/node/group");
  // JP is the region every test starts with; setRegion("") gives the region that could not be
  // found.
  setRegion(QStringLiteral("JP"));
  // The coroutine is not awaited: reset returns at its first suspension, and QML waits for done().
  [](NodesTestSupport *self) -> QCoro::Task<void> {
    NodeProvider *np = NodeProvider::instance();
    co_await np->setNodeList(true);
    // The measurement the catalogue starts only reaches closed loopback ports; wait for it so that it
    // cannot overwrite the seeded speeds.
    if (np->measuring()) co_await np->getNodeSpeed();
    // The table is emptied after any measurement has ended, so tests start without speeds and call
    // seedSpeeds for them.
    np->speedTable().clear();
    emit np->changed();
    emit self->done();
  }(this);
}

void NodesTestSupport::signIn(int vipType) {
  // Zero or a negative type signs out: the user store is reset, the token is removed and views are
  // told of the change, and no request is made.
  if (vipType <= 0) {
    UserInfoProvider::instance()->resetForTests();
    CredentialStore::instance().remove(QStringLiteral("token"));
    emit UserInfoProvider::instance()->changed();
    return;
  }
  // The answer for /api/user is registered before the user store is reset with a session.
  m_service.answer("/api/user",
                   ok(QVariantMap{{QStringLiteral("vip_type"), vipType},
                                  {QStringLiteral("email"), QStringLiteral("user@example.com")}}));
  UserInfoProvider::instance()->reset(QStringLiteral("test-session"));
}

void NodesTestSupport::setRegion(const QString &code) {
  NodeProvider *np = NodeProvider::instance();
  // An empty code sets a default CountryType; any other code is looked up by its two-letter ISO
  // code.
  np->setCountry(code.isEmpty() ? CountryType{} : np->getCountryByIsoA2(code));
}

void NodesTestSupport::seedSpeeds() {
  NodeProvider *np = NodeProvider::instance();
  const QVariantMap speeds = m_fixture.value(QStringLiteral("speeds")).toMap();
  np->speedTable().clear();
  for (const auto &group : np->nodeList()) {
    for (const auto &country : group.countries) {
      for (const auto &node : country.nodes) {
        // Fixture keys are node ids as strings, so node 101 is looked up as "101"; nodes without a
        // key get no record, and records from earlier runs were cleared above.
        if (!speeds.contains(QString::number(node.id))) continue;
        NodeSpeedMapType record;
        record.countryCode = country.code;
        record.countryName = country.name;
        record.name = node.name;
        record.speed = speeds.value(QString::number(node.id)).toInt();
        record.vipType = node.vipType;
        np->speedTable().insert(node.id, record);
      }
    }
  }
  emit np->changed();
}

void NodesTestSupport::setConnected(bool on) {
  NodeProvider *np = NodeProvider::instance();
  if (on) {
    // Starts on the selected node, or on node 101 when the selected node's id is 0.
    np->startTimer(np->checkNode().id != 0 ? np->checkNode().id : 101);
  } else {
    stopLink();
  }
}

void NodesTestSupport::selectStored(int nodeId, const QString &countryCode) {
  NodeProvider *np = NodeProvider::instance();
  // Only the first node with that id is selected; an id not in the catalogue changes nothing.
  for (const auto &group : np->nodeList())
    for (const auto &country : group.countries)
      for (const auto &node : country.nodes)
        if (node.id == nodeId) {
          np->setCheckNode(node, countryCode, 3);
          return;
        }
}

bool NodesTestSupport::prefBool(const QString &key) const {
  return Preferences::instance().getBool(key, false);
}

bool NodesTestSupport::hasPref(const QString &key) const { return Preferences::instance().contains(key); }

int NodesTestSupport::requestsFor(const QString &path) const { return m_service.count(path); }

QString NodesTestSupport::screenshotDir() const {
  // Falls back to ./screenshots when BREVANE_BUILD_DIR is unset; mkpath creates the directory when
  // it is missing.
  const QString dir =
      qEnvironmentVariable("BREVANE_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  return dir;
}

bool NodesTestSupport::grabWindow(QQuickItem *item, const QString &name) const {
  // False when there is no item or it is not in a window; otherwise whether saving
  // <dir>/<name>.png succeeded.
  if (!item || !item->window()) return false;
  return item->window()->grabWindow().save(screenshotDir() + QLatin1Char('/') + name +
                                           QStringLiteral(".png"));
}
