/*
 * Declares the single static call that fetches the community record.
 */
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/community_type.h"

class CommunityApi {
 public:
  static QCoro::Task<Model<CommunityType>> getCommunity();
};
