/*
 * Pure functions over the node catalogue. `filter` copies each country with only the nodes that
 * pass the type rule. `splitTags` turns a comma list into trimmed labels. `holdsNode` looks for a
 * node id among a country's nodes.
 */
#include "ui/nodes/node_filter.h"

QList<NodeListTypeGroupsCountries> NodeFilter::filter(const QList<NodeListTypeGroups> &catalogue, int type,
                                                      int group, const QSet<int> &favourites) {
  QList<NodeListTypeGroupsCountries> out;
  for (const auto &g : catalogue) {
    // A group of 0 keeps every group.
    if (group != 0 && g.id != group) continue;
    for (const auto &country : g.countries) {
      NodeListTypeGroupsCountries kept = country;
      kept.nodes.clear();
      for (const auto &node : country.nodes) {
        // Free, Vip and Svip are compared directly with the node's `vipType`, so those enum values
        // must equal the service's VIP levels. Favorites looks the id up in the given set.
        const bool keep = type == All         ? true
                          : type == Favorites ? favourites.contains(node.id)
                                              : node.vipType == type;
        if (keep) kept.nodes << node;
      }
      // A country left with no nodes is dropped.
      if (!kept.nodes.isEmpty()) out << kept;
    }
  }
  return out;
}

QStringList NodeFilter::splitTags(const QString &tags) {
  QStringList out;
  // " fast, ,game," gives "fast" and "game".
  for (const QString &piece : tags.split(QLatin1Char(','))) {
    const QString label = piece.trimmed();
    if (!label.isEmpty()) out << label;
  }
  return out;
}

bool NodeFilter::holdsNode(const NodeListTypeGroupsCountries &country, int nodeId) {
  for (const auto &node : country.nodes) {
    if (node.id == nodeId) return true;
  }
  return false;
}
