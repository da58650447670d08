/*
 * Fetches the newest client version record; Http runs the optional callback only when the HTTP
 * status is 200.
 */
#include "api/basic/version_api.h"

#include "api/http.h"

QCoro::Task<Model<VersionType>> VersionApi::getVersion(std::function<void(const VersionType &)> callback200) {
  HttpOptions<VersionType> options;
  options.callback200 = std::move(callback200);
  co_return co_await Http::get(QStringLiteral("/api/app_version/latest"), &VersionType::fromMap, options);
}
