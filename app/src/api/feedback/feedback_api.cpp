#include "api/feedback/feedback_api.h"

#include "api/http.h"

// Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
QCoro::Task<Model<TicketNumType>> FeedbackApi::getTicketNum(
    std::function<void(const TicketNumType &)> callback200) {
  HttpOptions<TicketNumType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/ticket/unread"), &TicketNumType::fromMap, options);
}
