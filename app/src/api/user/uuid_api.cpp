#include "api/user/uuid_api.h"

#include "api/http.h"

QCoro::Task<Model<UUID>> UUIDApi::getUUID(std::function<void(const UUID &)> callback200) {
  HttpOptions<UUID> options;
  options.callback200 = std::move(callback200);
  auto request = Http::get(QStringLiteral("/api/uuid"), &UUID::fromMap, std::move(options));
  co_return co_await request;
}
