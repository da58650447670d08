#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/node_groups_list_type.h"
#include "records/node_list_type.h"

class NodeApi {
 public:
  // `region` is the region's two-letter code; it goes out in lower case.
  static QCoro::Task<Model<NodeListType>> getNodeList(QString region);
  static QCoro::Task<Model<NodeGroupsListType>> getGroupsList();
  // Connect and disconnect reports: best effort, no callbacks.
  static QCoro::Task<Model<Empty>> postDevicConnect(int nodeId);
  static QCoro::Task<Model<Empty>> postDevicDisconnect(int nodeId);
};
