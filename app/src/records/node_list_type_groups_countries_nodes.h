#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// One proxy node of the catalogue; vipType is the level it needs (1 free, 2 VIP, 3 SVIP). id 0 never names a
// real node.
struct NodeListTypeGroupsCountriesNodes {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString ip MEMBER ip)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString port MEMBER port)
  Q_PROPERTY(QString protocol MEMBER protocol)
  Q_PROPERTY(QString tags MEMBER tags)
  Q_PROPERTY(int vipType MEMBER vipType)
 public:
  int id = 0;
  QString ip;
  QString name;
  QString port;
  QString protocol;
  QString tags;
  int vipType = 0;
  BREVANE_RECORD_METHODS(NodeListTypeGroupsCountriesNodes)
};
