/*
 * Declares the two configuration calls. getConfig's callback defaults to empty, so a caller may
 * simply await the Model.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/api_list_type.h"
#include "records/config_type.h"

class ConfigApi {
 public:
  static QCoro::Task<Model<ApiListType>> getApiList();
  static QCoro::Task<Model<ConfigType>> getConfig(std::function<void(const ConfigType &)> callback200 = {});
};
