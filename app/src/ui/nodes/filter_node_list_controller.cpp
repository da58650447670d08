#include "ui/nodes/filter_node_list_controller.h"

#include <QPointer>

#include "api/mode/node_api.h"

namespace {
QVariantMap allTab() { return {{QStringLiteral("id"), 0}, {QStringLiteral("name"), QString()}}; }
}  // namespace

FilterNodeListController::FilterNodeListController(QObject *parent) : QObject(parent), m_groups{allTab()} {}

void FilterNodeListController::load() { loadGroups(); }

QCoro::Task<void> FilterNodeListController::loadGroups() {
  QPointer<FilterNodeListController> self(this);
  m_loading = true;
  emit groupsChanged();
  const auto answer = co_await NodeApi::getGroupsList();
  if (!self) co_return;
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
