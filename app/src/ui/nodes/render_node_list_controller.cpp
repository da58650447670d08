/*
 * Prepares the node list for QML. The catalogue comes from the store until `setCatalogue` supplies
 * one, after which store catalogues are ignored. `NodeFilter` filters it by type and group into
 * `m_shown`, which is exposed as maps alongside per-node lookups for speed, favourite and
 * selection. A revision counter rises on store, user and language changes so those lookups re-run
 * without rebuilding the rows. Expansion marks are kept per country code across refilters. Presses
 * address rows by index into `m_shown` as last filtered.
 */
#include "ui/nodes/render_node_list_controller.h"

#include <QSet>

#include "store/locale_provider.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/nodes/change_node_tip.h"
#include "ui/nodes/node_filter.h"
#include "ui/nodes/upgrade_dialog_controller.h"
#include "utils/ui_port.h"

RenderNodeListController::RenderNodeListController(QObject *parent) : QObject(parent) {
  NodeProvider *np = NodeProvider::instance();
  // The copy lets `storeChanged` detect a new catalogue by comparison.
  m_catalogue = np->nodeList();
  // The cached value lets `storeChanged` emit `loadingChanged` only on a real change.
  m_loading = loading();
  connect(np, &NodeProvider::changed, this, &RenderNodeListController::storeChanged);
  connect(UserInfoProvider::instance(), &UserInfoProvider::changed, this, [this] {
    // The row maps do not depend on the user; only lookups bound to the revision re-run.
    ++m_revision;
    emit revisionChanged();
  });
  // Badges and speed texts are worded here, so a language change redraws them.
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, [this] {
    ++m_revision;
    emit revisionChanged();
    // The badges live inside the country maps, so those maps are rebuilt too.
    emit countriesChanged();
  });
  refilter();
}

bool RenderNodeListController::loading() const {
  // A controller given its own catalogue never reports loading.
  return m_followStore && !NodeProvider::instance()->catalogueLoaded();
}

void RenderNodeListController::storeChanged() {
  const bool loadingNow = loading();
  if (loadingNow != m_loading) {
    m_loading = loadingNow;
    emit loadingChanged();
  }
  // The store notifies for speeds, favourites, the selection and the connection as well; only a new
  // catalogue refilters.
  if (m_followStore) {
    const QList<NodeListTypeGroups> now = NodeProvider::instance()->nodeList();
    // Catalogue equality is compared whole; changes to speeds, favourites or the selection leave
    // it equal and cause no refilter.
    if (now != m_catalogue) {
      m_catalogue = now;
      emit catalogueChanged();
      refilter();
    }
  }
  // The revision rises on every store notice, including those that did not refilter.
  ++m_revision;
  emit revisionChanged();
}

void RenderNodeListController::setType(int type) {
  if (m_type == type) return;
  m_type = type;
  emit typeChanged();
  refilter();
}

void RenderNodeListController::setGroup(int group) {
  if (m_group == group) return;
  m_group = group;
  emit groupChanged();
  refilter();
}

void RenderNodeListController::setCatalogue(const QList<NodeListTypeGroups> &catalogue) {
  if (m_followStore) {
    // Leaving the store happens once and always announces `loading` as false, even when the given
    // catalogue equals the current one.
    m_followStore = false;
    m_loading = loading();
    emit loadingChanged();
  }
  if (m_catalogue == catalogue) return;
  m_catalogue = catalogue;
  emit catalogueChanged();
  refilter();
}

void RenderNodeListController::refilter() {
  NodeProvider *np = NodeProvider::instance();
  QSet<int> favourites;
  for (const auto &node : np->collectNodeList()) favourites.insert(node.id);
  // The favourite set is rebuilt from the store's collected nodes on each refilter.
  m_shown = NodeFilter::filter(m_catalogue, m_type, m_group, favourites);
  // The selected node's country opens; marks the user set stay as they are.
  const int selected = np->checkNode().id;
  bool opened = false;
  if (selected != 0) {
    for (const auto &country : m_shown) {
      // Marks are keyed by country code, so a country shown under two groups shares one mark. A
      // closed country holding the selected node is opened again on each refilter.
      if (NodeFilter::holdsNode(country, selected) && !m_expanded.value(country.code, false)) {
        m_expanded.insert(country.code, true);
        opened = true;
      }
    }
  }
  emit countriesChanged();
  if (opened) emit expandedChanged();
}

QVariantList RenderNodeListController::countries() const {
  const NodeProvider *np = NodeProvider::instance();
  QVariantList out;
  for (const auto &country : m_shown) {
    QVariantList nodes;
    for (const auto &node : country.nodes) {
      nodes << QVariantMap{{QStringLiteral("id"), node.id},
                           {QStringLiteral("name"), node.name},
                           {QStringLiteral("vipType"), node.vipType},
                           {QStringLiteral("badge"), np->showVipTypeName(node.vipType)},
                           {QStringLiteral("tags"), NodeFilter::splitTags(node.tags)}};
    }
    out << QVariantMap{{QStringLiteral("code"), country.code},
                       {QStringLiteral("name"), country.name},
                       {QStringLiteral("nodes"), nodes}};
  }
  return out;
}

QVariantMap RenderNodeListController::expanded() const {
  QVariantMap out;
  // Copied into a `QVariantMap` so QML can read the marks by code.
  for (auto it = m_expanded.cbegin(); it != m_expanded.cend(); ++it) out.insert(it.key(), it.value());
  return out;
}

void RenderNodeListController::toggle(const QString &code) {
  // An unknown code counts as closed, so the first toggle opens it.
  m_expanded.insert(code, !m_expanded.value(code, false));
  emit expandedChanged();
}

RenderNodeListController::SpeedState RenderNodeListController::speedState(int nodeId) const {
  const SpeedTable &table = NodeProvider::instance()->speedTable();
  if (!table.contains(nodeId)) return NoSpeed;
  // An id missing from the table was never measured; a stored speed of 0 means the test timed out.
  return table.value(nodeId).speed == 0 ? TimedOut : Measured;
}

QString RenderNodeListController::speedText(int nodeId) const {
  switch (speedState(nodeId)) {
    case NoSpeed:
      return {};
    case TimedOut:
      return tr("超时");
    case Measured:
      break;
  }
  // A stored speed of 120 gives "120 ms".
  return QString::number(NodeProvider::instance()->speedTable().value(nodeId).speed) + QStringLiteral(" ms");
}

int RenderNodeListController::countrySignal(const QString &code) const {
  const NodeProvider *np = NodeProvider::instance();
  // The country's signal comes from the smallest speed among its nodes, as `getMinSpeedByCountry`
  // reports it.
  return np->signalLevel(np->getMinSpeedByCountry(code));
}

bool RenderNodeListController::isFavourite(int nodeId) const {
  return NodeProvider::instance()->isCollected(nodeId);
}

bool RenderNodeListController::isSelected(int nodeId) const {
  return NodeProvider::instance()->checkNode().id == nodeId;
}

void RenderNodeListController::pressFavourite(int countryIndex, int nodeIndex) {
  // Indexes refer to `m_shown` as last filtered; any out-of-range index is ignored.
  if (countryIndex < 0 || countryIndex >= m_shown.size()) return;
  const auto &country = m_shown.at(countryIndex);
  if (nodeIndex < 0 || nodeIndex >= country.nodes.size()) return;
  NodeProvider *np = NodeProvider::instance();
  const auto &node = country.nodes.at(nodeIndex);
  // Acts as a toggle: "del" when the node is already collected, otherwise "add", with the store's
  // node record built from the node and its country code.
  np->setCollectNodeList(np->initCheckNodeType(node, country.code),
                         np->isCollected(node.id) ? QStringLiteral("del") : QStringLiteral("add"));
}

void RenderNodeListController::pressNode(int countryIndex, int nodeIndex) {
  selectNode(countryIndex, nodeIndex);
}

QCoro::Task<void> RenderNodeListController::selectNode(int countryIndex, int nodeIndex) {
  if (countryIndex < 0 || countryIndex >= m_shown.size()) co_return;
  // Copies rather than references, because a refilter during the await below replaces `m_shown`.
  const NodeListTypeGroupsCountries country = m_shown.at(countryIndex);
  if (nodeIndex < 0 || nodeIndex >= country.nodes.size()) co_return;
  const NodeListTypeGroupsCountriesNodes node = country.nodes.at(nodeIndex);
  // A signed-out user is sent to login, and nothing is selected.
  if (!UserInfoProvider::instance()->isLogin()) {
    UiPort::instance()->openLogin();
    co_return;
  }
  NodeProvider *np = NodeProvider::instance();
  // The confirmed choice is made even when the list closed meanwhile: it belongs to the store, not to it.
  if (np->isOn()) {
    const bool confirmed = co_await changeNodeTip();
    if (!confirmed) co_return;
  }
  const int vipType = UserInfoProvider::instance()->userInfo().vipType;
  const auto outcome = co_await np->setCheckNode(node, country.code, vipType);
  UpgradeDialogController::showIfRefused(outcome);
}
