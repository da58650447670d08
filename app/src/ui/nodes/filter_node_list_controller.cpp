/*
 * Holds the filter bar's picked type and group and the list of group tabs. `loadGroups` puts the
 * fixed "all" tab first and adds the service's groups after it. Picks emit `picked` so the list
 * can refilter. A request counter drops answers that a newer load has overtaken, and a language
 * switch reloads the tabs only after `load` has been called once.
 */
#include "ui/nodes/filter_node_list_controller.h"

#include <QPointer>

#include "api/mode/node_api.h"
#include "store/locale_provider.h"

namespace {
QVariantMap allTab() { return {{QStringLiteral("id"), 0}, {QStringLiteral("name"), QString()}}; }
}  // namespace

FilterNodeListController::FilterNodeListController(QObject *parent) : QObject(parent), m_groups{allTab()} {
  // Group names are the service's words, in the caller's language: a switch asks for them again.
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, [this] {
    if (m_loadedOnce) loadGroups();
  });
}

void FilterNodeListController::load() {
  m_loadedOnce = true;
  loadGroups();
}

QCoro::Task<void> FilterNodeListController::loadGroups() {
  QPointer<FilterNodeListController> self(this);
  // After two loads the counter is 2, so the first answer (request 1) is dropped and `loading`
  // stays true until the second arrives.
  const int request = ++m_request;
  m_loading = true;
  emit groupsChanged();
  const auto answer = co_await NodeApi::getGroupsList();
  if (!self || request != m_request) co_return;
  // The "all" tab always comes first, even when the answer failed.
  QVariantList groups{allTab()};
  if (answer.ok()) {
    for (const auto &g : answer.data.list)
      groups << QVariantMap{{QStringLiteral("id"), g.id}, {QStringLiteral("name"), g.name}};
  }
  m_groups = groups;
  m_loading = false;
  emit groupsChanged();
}

void FilterNodeListController::pickType(int type) {
  // Re-picking the same type is ignored. `pickGroup` has no such check, so re-picking a group
  // emits `picked` again.
  if (type == m_type) return;
  m_type = type;
  emit changed();
  emit picked(m_type, m_group);
}

void FilterNodeListController::pickGroup(int group) {
  m_group = group;
  emit changed();
  emit picked(m_type, m_group);
}
