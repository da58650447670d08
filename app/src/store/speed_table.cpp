/*
 * Stores node speed records by id, with first-seen order kept in a separate list. Every query
 * walks that list, so results follow measurement order. getFastestNodeId filters into a new table
 * first, then takes the smallest positive speed.
 */
#include "store/speed_table.h"

void SpeedTable::clear() {
  m_order.clear();
  m_records.clear();
}

void SpeedTable::insert(int nodeId, const NodeSpeedMapType &record) {
  if (!m_records.contains(nodeId)) m_order << nodeId;
  m_records.insert(nodeId, record);
}

SpeedTable SpeedTable::filterByVipType(int vipType) const {
  // Level 3 gets an unchanged copy. Any other level keeps the records whose vipType does not
  // exceed it.
  if (vipType == 3) return *this;
  SpeedTable out;
  for (int id : m_order) {
    const NodeSpeedMapType &r = m_records[id];
    if (r.vipType <= vipType) out.insert(id, r);
  }
  return out;
}

int SpeedTable::fastestValidId() const {
  int best = -1;
  int bestSpeed = 0;
  for (int id : m_order) {
    const int speed = m_records[id].speed;
    // "<=" lets a later equal speed win. Speeds 80, 50, 50 pick the third node.
    if (speed > 0 && (best == -1 || speed <= bestSpeed)) {
      best = id;
      bestSpeed = speed;
    }
  }
  return best;
}

int SpeedTable::getFastestNodeId(int vipType) const { return filterByVipType(vipType).fastestValidId(); }

NodeSpeedMapType SpeedTable::findMinValidSpeedNode() const {
  const int id = fastestValidId();
  // No positive speed gives a default-constructed record.
  return id == -1 ? NodeSpeedMapType{} : m_records.value(id);
}

QMap<QString, QList<NodeSpeedMapType>> SpeedTable::nodeSpeedCountryList() const {
  QMap<QString, QList<NodeSpeedMapType>> out;
  for (int id : m_order) {
    const NodeSpeedMapType &r = m_records[id];
    out[r.countryCode] << r;
  }
  return out;
}

int SpeedTable::getMinSpeedByCountry(const QString &countryCode) const {
  int best = 0;
  for (int id : m_order) {
    const NodeSpeedMapType &r = m_records[id];
    // Zero and negative speeds are skipped, so a country with none valid returns 0.
    if (r.countryCode == countryCode && r.speed > 0 && (best == 0 || r.speed < best)) best = r.speed;
  }
  return best;
}

int SpeedTable::signalLevel(int speed) {
  if (speed <= 0 || speed > 400) return 0;
  if (speed <= 100) return 4;
  if (speed <= 200) return 3;
  if (speed <= 300) return 2;
  return 1;
}

QString SpeedTable::signalIcon(int speed) {
  return QStringLiteral("assets/svg_phone/signal_%1.svg").arg(signalLevel(speed));
}
