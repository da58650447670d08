#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "records/node_list_type_groups.h"
#include "records/node_list_type_groups_countries.h"

// The rules that decide which countries and nodes the node list shows, and how a node row words itself.
class NodeFilter {
 public:
  // Type values of the filter bar's tabs.
  enum Type { All = 0, Free = 1, Vip = 2, Svip = 3, Favorites = 10 };

  // Countries of the catalogue that keep at least one node under `type` and `group` (0: every group), in
  // catalogue order, each holding only its remaining nodes. A country listed in several groups appears
  // once per group.
  static QList<NodeListTypeGroupsCountries> filter(const QList<NodeListTypeGroups> &catalogue, int type,
                                                   int group, const QSet<int> &favourites);
  // The labels of a node's comma-separated tags; empty pieces give no label.
  static QStringList splitTags(const QString &tags);
  static bool holdsNode(const NodeListTypeGroupsCountries &country, int nodeId);
};
