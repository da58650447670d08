#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The selected node (also a favourite): a catalogue node plus the code of the country it was chosen
// from. The empty record (id 0) means "automatic". The field keeps the service's spelling because its
// map form uses "country_code" in both key styles.
struct CheckNodeType {
  Q_GADGET
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString ip MEMBER ip)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString port MEMBER port)
  Q_PROPERTY(QString protocol MEMBER protocol)
  Q_PROPERTY(QString tags MEMBER tags)
  Q_PROPERTY(int vipType MEMBER vipType)
  Q_PROPERTY(QString country_code MEMBER country_code)
 public:
  int id = 0;
  QString ip;
  QString name;
  QString port;
  QString protocol;
  QString tags;
  int vipType = 0;
  QString country_code;
  BREVANE_RECORD_METHODS(CheckNodeType)
};
