/*
 * Keeps the service base address and the public IP text in two file-local strings. Each setter
 * overwrites its string, and each getter returns the current value.
 */
#include "api/api_state.h"

namespace {
QString g_activeApi;
QString g_clientIp;
}  // namespace

namespace ApiState {
QString activeApi() { return g_activeApi; }
void setActiveApi(const QString &address) { g_activeApi = address; }
QString clientIp() { return g_clientIp; }
void setClientIp(const QString &ip) { g_clientIp = ip; }
}  // namespace ApiState
