#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/app_config_content_type.h"

class NodeConfigApi {
 public:
  // The engine outbound of a node for a region (lower-case two-letter code), in both routing modes.
  static QCoro::Task<Model<AppConfigContentType>> getNodeConfig(int nodeId, QString region);
};
