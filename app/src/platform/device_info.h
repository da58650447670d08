#pragma once

#include <QString>

// What the operating system says about this machine; "" for anything it cannot read. Each field is read once,
// on first use, and kept for the rest of the run (every request's headers carry them).
namespace DeviceInfo {
// Hardware model identifier (/sys/class/dmi/id/product_name on Linux).
QString model();
// Operating system release text ("Debian GNU/Linux 12 (bookworm)").
QString systemVersion();
// System GUID (/etc/machine-id on Linux).
QString systemGuid();

// Reads the files above below `root` instead of "/", so tests can stand in for the machine.
// An empty text restores the real machine. The kept fields are forgotten and read again below the new root.
void setRootForTesting(const QString &root);
}  // namespace DeviceInfo
