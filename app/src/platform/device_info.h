#pragma once

#include <QString>

// What the operating system says about this machine; "" for anything it cannot read.
namespace DeviceInfo {
// Hardware model identifier (/sys/class/dmi/id/product_name on Linux).
QString model();
// Operating system release text ("Debian GNU/Linux 12 (bookworm)").
QString systemVersion();
// System GUID (/etc/machine-id on Linux).
QString systemGuid();

// Reads the files above below `root` instead of "/", so tests can stand in for the machine.
// An empty text restores the real machine.
void setRootForTesting(const QString &root);
}  // namespace DeviceInfo
