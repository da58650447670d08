/*
 * Fetches the system settings by GET and keeps only what IpCheckUrlType::fromMap reads from the
 * data.
 */
#include "api/user/sys_config_api.h"

#include "api/http.h"

QCoro::Task<Model<IpCheckUrlType>> SysConfigApi::getIpAddress() {
  auto request = Http::get(QStringLiteral("/api/sys/config"), &IpCheckUrlType::fromMap);
  co_return co_await request;
}
