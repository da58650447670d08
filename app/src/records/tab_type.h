#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"
#include "records/tab_type_list.h"

// Answer of the category endpoints, in the service's order.
struct TabType {
  Q_GADGET
  Q_PROPERTY(QList<TabTypeList> list MEMBER list)
 public:
  QList<TabTypeList> list;
  BREVANE_RECORD_METHODS(TabType)
};
