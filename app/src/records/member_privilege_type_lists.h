#pragma once

#include <QString>

#include "records/record.h"

// One row of the membership privilege comparison; `unit` follows each of the three values.
struct MemberPrivilegeTypeLists {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString itemName MEMBER itemName)
  Q_PROPERTY(QString normalUser MEMBER normalUser)
  Q_PROPERTY(QString vipUser MEMBER vipUser)
  Q_PROPERTY(QString svipUser MEMBER svipUser)
  Q_PROPERTY(QString unit MEMBER unit)
 public:
  int id = 0;
  QString itemName;
  QString normalUser;
  QString vipUser;
  QString svipUser;
  QString unit;
  BREVANE_RECORD_METHODS(MemberPrivilegeTypeLists)
};
