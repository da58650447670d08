#include "platform/device_info.h"

#include <QFile>
#include <QSysInfo>
#include <optional>

namespace {
QString g_root;  // "" = the real machine

QString path(const char *absolute) { return g_root + QLatin1String(absolute); }

QString readTrimmed(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // These files are a line or two; a bounded read keeps a strange /sys entry from costing anything.
  return QString::fromUtf8(f.read(4096)).trimmed();
}

QString prettyNameFrom(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'));
  for (const QString &line : lines) {
    if (!line.startsWith(QLatin1String("PRETTY_NAME="))) continue;
    QString value = line.mid(12).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front()) {
      value = value.mid(1, value.size() - 2);
    }
    return value;
  }
  return {};
}

// The files do not change while the program runs, and every request's headers carry these fields: each is
// read once, on first use, and kept. All callers are on the UI thread.
struct Cached {
  std::optional<QString> model;
  std::optional<QString> version;
  std::optional<QString> guid;
};
Cached &cached() {
  static Cached values;
  return values;
}

template <typename Read>
const QString &keep(std::optional<QString> &slot, Read read) {
  if (!slot) slot = read();
  return *slot;
}

QString readSystemVersion() {
  QString name = prettyNameFrom(path("/etc/os-release"));
  if (name.isEmpty()) name = prettyNameFrom(path("/usr/lib/os-release"));
  if (name.isEmpty() && g_root.isEmpty()) name = QSysInfo::prettyProductName();
  return name;
}
}  // namespace

namespace DeviceInfo {

QString model() {
  return keep(cached().model, [] { return readTrimmed(path("/sys/class/dmi/id/product_name")); });
}

QString systemVersion() { return keep(cached().version, readSystemVersion); }

QString systemGuid() {
  return keep(cached().guid, [] { return readTrimmed(path("/etc/machine-id")); });
}

void setRootForTesting(const QString &root) {
  g_root = root;
  cached() = {};
}

}  // namespace DeviceInfo
