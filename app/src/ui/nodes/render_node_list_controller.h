#pragma once

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include "records/node_list_type_groups.h"
#include "records/node_list_type_groups_countries.h"

// The node list's own state and rules: which countries and nodes it shows for its type and group, which
// country sections are open, how a row words its speed, and what a press on a row or a favourite mark does.
// The list is refiltered only when the type, the group or the catalogue changes, so a favourite removed
// under the favourites tab stays on screen until the user changes the filter.
class RenderNodeListController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)
  Q_PROPERTY(int group READ group WRITE setGroup NOTIFY groupChanged)
  // The catalogue shown; follows the node store unless set.
  Q_PROPERTY(QList<NodeListTypeGroups> catalogue READ catalogue WRITE setCatalogue NOTIFY catalogueChanged)
  // The shown countries: {code, name, nodes: [{id, name, vipType, badge, tags}]}.
  Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
  Q_PROPERTY(QVariantMap expanded READ expanded NOTIFY expandedChanged)
  // The store's catalogue has not answered yet: the list shows that it loads, not that there are no nodes.
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // Grows whenever the node or user store changes (not on the connection's per-second reading); bindings that
  // read speeds, favourites or the selection through the functions below name it so they are re-evaluated.
  Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

 public:
  enum SpeedState { NoSpeed, TimedOut, Measured };
  Q_ENUM(SpeedState)

  explicit RenderNodeListController(QObject *parent = nullptr);

  int type() const { return m_type; }
  void setType(int type);
  int group() const { return m_group; }
  void setGroup(int group);
  QList<NodeListTypeGroups> catalogue() const { return m_catalogue; }
  void setCatalogue(const QList<NodeListTypeGroups> &catalogue);
  QVariantList countries() const;
  QVariantMap expanded() const;
  int revision() const { return m_revision; }
  bool loading() const;
  const QList<NodeListTypeGroupsCountries> &shown() const { return m_shown; }

  Q_INVOKABLE bool isExpanded(const QString &code) const { return m_expanded.value(code, false); }
  Q_INVOKABLE void toggle(const QString &code);
  Q_INVOKABLE SpeedState speedState(int nodeId) const;
  // "超时" for a node that did not answer, "N ms" for a measured one, "" before its first measurement.
  Q_INVOKABLE QString speedText(int nodeId) const;
  // The signal level (0-4) of a country's fastest valid node.
  Q_INVOKABLE int countrySignal(const QString &code) const;
  Q_INVOKABLE bool isFavourite(int nodeId) const;
  Q_INVOKABLE bool isSelected(int nodeId) const;

  // Presses on the row and on the favourite mark of node `nodeIndex` of shown country `countryIndex`.
  Q_INVOKABLE void pressNode(int countryIndex, int nodeIndex);
  Q_INVOKABLE void pressFavourite(int countryIndex, int nodeIndex);
  QCoro::Task<void> selectNode(int countryIndex, int nodeIndex);

 signals:
  void typeChanged();
  void groupChanged();
  void catalogueChanged();
  void countriesChanged();
  void expandedChanged();
  void revisionChanged();
  void loadingChanged();

 private:
  void refilter();
  void storeChanged();

  int m_type = 0;
  int m_group = 0;
  bool m_followStore = true;
  QList<NodeListTypeGroups> m_catalogue;
  QList<NodeListTypeGroupsCountries> m_shown;
  QHash<QString, bool> m_expanded;
  int m_revision = 0;
  bool m_loading = true;  // loading() as last notified
};
