/*
 * Declares the latest-version call, whose status-200 callback may be left empty.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/version_type.h"

class VersionApi {
 public:
  static QCoro::Task<Model<VersionType>> getVersion(
      std::function<void(const VersionType &)> callback200 = {});
};
