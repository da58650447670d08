#pragma once

#include <QString>

// The two start-up values every request reads: the chosen service base address and the device's public IP
// address text. Both are "" until endpoint detection finds them.
namespace ApiState {
QString activeApi();
void setActiveApi(const QString &address);
QString clientIp();
void setClientIp(const QString &ip);
}  // namespace ApiState
