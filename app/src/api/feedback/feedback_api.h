#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

#include "api/model.h"
#include "records/ticket_num_type.h"

class FeedbackApi {
 public:
  static QCoro::Task<Model<TicketNumType>> getTicketNum(
      std::function<void(const TicketNumType &)> callback200);
};
