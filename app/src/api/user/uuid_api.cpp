#include "api/user/uuid_api.h"

#include "api/http.h"

QCoro::Task<Model<UUID>> UUIDApi::getUUID(std::function<void(const UUID &)> callback200) {
  co_return co_await Http::get(QStringLiteral("/api/uuid"), &UUID::fromMap, {.callback200 = std::move(callback200)});
}
