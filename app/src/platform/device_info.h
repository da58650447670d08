#pragma once

#include <QString>

// What the operating system says about this machine; "" for anything it cannot read.
namespace DeviceInfo {
// Hardware model identifier (/sys/class/dmi/id/product_name on Linux).
QString model();
// Operating system release text.
QString systemVersion();
// System GUID (/etc/machine-id on Linux).
QString systemGuid();
}  // namespace DeviceInfo
