#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "records/node_speed_map_type.h"

// Measured nodes by node id, in the order they were first measured. The order matters: ties between equal
// speeds go to the node measured later.
class SpeedTable {
 public:
  bool isEmpty() const { return m_order.isEmpty(); }
  qsizetype size() const { return m_order.size(); }
  void clear();
  // A node met again keeps its first position and takes the newer values.
  void insert(int nodeId, const NodeSpeedMapType &record);
  bool contains(int nodeId) const { return m_records.contains(nodeId); }
  NodeSpeedMapType value(int nodeId) const { return m_records.value(nodeId); }
  const QList<int> &ids() const { return m_order; }

  // Only the nodes a user of `vipType` may use: everything for level 3, else nodes not above the user's
  // level.
  SpeedTable filterByVipType(int vipType) const;
  // The fastest allowed node with a valid speed (ties to the later one), or -1.
  int getFastestNodeId(int vipType) const;
  // The fastest valid record whatever its level (ties to the later one), or the empty record.
  NodeSpeedMapType findMinValidSpeedNode() const;
  // Records by country code, each list in table order.
  QMap<QString, QList<NodeSpeedMapType>> nodeSpeedCountryList() const;
  // The smallest valid speed among a country's records, or 0.
  int getMinSpeedByCountry(const QString &countryCode) const;

  // Signal bars for a speed: 1-100 ms 4, 101-200 3, 201-300 2, 301-400 1; 0, negative or above 400 gives 0.
  static int signalLevel(int speed);
  static QString signalIcon(int speed);

 private:
  // The id with the smallest valid speed, ties to the later entry; -1 when none is valid.
  int fastestValidId() const;

  QList<int> m_order;
  QHash<int, NodeSpeedMapType> m_records;
};
