#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/protocol_content_type.h"

// Documents kept by the service by name ("member_service_content", the terms, the privacy policy).
class ProtocolApi {
 public:
  static QCoro::Task<Model<ProtocolContentType>> get(QString name);
};
