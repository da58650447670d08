#include "api/user/uuid_api.h"

#include "api/http.h"

QCoro::Task<Model<UUID>> UUIDApi::getUUID(std::function<void(const UUID &)> onSuccess) {
  auto request = Http::get(QStringLiteral("/api/uuid"), &UUID::fromMap);
  const Model<UUID> answer = co_await request;
  // Only an accepted answer reserves an ID.
  if (answer.ok() && onSuccess) onSuccess(answer.data);
  co_return answer;
}
