#include "api/feedback/feedback_api.h"

#include "api/http.h"

QCoro::Task<Model<TicketNumType>> FeedbackApi::getTicketNum(std::function<void(const TicketNumType &)> callback200) {
  co_return co_await Http::get(QStringLiteral("/api/ticket/unread"), &TicketNumType::fromMap,
                               {.callback200 = std::move(callback200)});
}
