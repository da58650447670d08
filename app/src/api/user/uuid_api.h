#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/uuid.h"

class UUIDApi {
 public:
  // Reserves a digital ID for a registration.
  static QCoro::Task<Model<UUID>> getUUID(std::function<void(const UUID &)> onSuccess = {});
};
