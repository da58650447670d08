#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/protocol_content_type.h"

class ProtocolApi {
 public:
  // A document by name: "service_terms_content", "privacy_policy_content", "member_service_content".
  static QCoro::Task<Model<ProtocolContentType>> get(QString name);
};
