#include "api/feedback/feedback_api.h"

#include "api/http.h"

// Options are built as named values: a braced temporary inside a co_await expression is destroyed twice
// by GCC 12.
QCoro::Task<Model<TicketNumType>> FeedbackApi::getTicketNum(
    std::function<void(const TicketNumType &)> callback200) {
  HttpOptions<TicketNumType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/ticket/unread"), &TicketNumType::fromMap, options);
}
