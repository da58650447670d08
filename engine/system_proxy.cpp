#include "system_proxy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
struct Key {
  const char *schema;
  const char *key;
};
constexpr Key kKeys[] = {
    {"org.gnome.system.proxy", "mode"},       {"org.gnome.system.proxy", "ignore-hosts"},
    {"org.gnome.system.proxy.http", "host"},  {"org.gnome.system.proxy.http", "port"},
    {"org.gnome.system.proxy.https", "host"}, {"org.gnome.system.proxy.https", "port"},
    {"org.gnome.system.proxy.socks", "host"}, {"org.gnome.system.proxy.socks", "port"},
};

bool gsettings(const QStringList &args, QByteArray *out = nullptr) {
  QProcess p;
  p.start(QStringLiteral("gsettings"), args);
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
  if (out) *out = p.readAllStandardOutput().trimmed();
  return true;
}

QString lockPath() { return SystemProxy::stateFile() + QStringLiteral(".lock"); }

// The process id still names a running engine (a reused id of another program does not count).
bool engineRunning(qint64 pid) {
  if (pid <= 0) return false;
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  if (!comm.open(QIODevice::ReadOnly)) return false;
  // The kernel keeps the first 15 bytes of the name.
  return QByteArray("embedded_service").startsWith(comm.readAll().trimmed());
}

// The entry's command is this very executable, written without quoting: a path with any character that a
// desktop entry's Exec would interpret (spaces, quotes, '%', '$', backslashes...) gets no entry at all.
void writeAutostart() {
  const QString program = QCoreApplication::applicationFilePath();
  static const QRegularExpression plain(QStringLiteral("^/[A-Za-z0-9/._+-]+$"));
  if (!plain.match(program).hasMatch()) return;
  const QString path = SystemProxy::autostartFile();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return;
  const QString text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=Brevane VPN: restore the proxy settings\n"
                           "Name[zh_CN]=Brevane VPN：恢复代理设置\n"
                           "Exec=%1 restore-proxy\n"
                           "TryExec=%1\n"
                           "NoDisplay=true\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n")
                           .arg(program);
  out.write(text.toUtf8());
  out.commit();
}

// Restores the settings saved in `state`; the caller holds the lock. On failure the file stays, so that a
// later "clear" can try again.
bool restoreSaved(const QJsonObject &state, QString *error) {
  bool ok = true;
  for (const QJsonValue &v : state.value(QStringLiteral("values")).toArray()) {
    const QJsonArray entry = v.toArray();
    if (!gsettings({QStringLiteral("set"), entry.at(0).toString(), entry.at(1).toString(),
                    entry.at(2).toString()})) {
      ok = false;
      *error = QStringLiteral("cannot restore %1 %2").arg(entry.at(0).toString(), entry.at(1).toString());
    }
  }
  if (ok) {
    QFile::remove(SystemProxy::stateFile());
    QFile::remove(SystemProxy::autostartFile());
  }
  return ok;
}
}  // namespace

QString SystemProxy::autostartFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/brevane-restore-proxy.desktop");
}

QString SystemProxy::stateFile() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/engine-system-proxy.json");
}

bool SystemProxy::available(QString *why) {
  if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty()) {
    *why = QStringLiteral("gsettings is not installed");
    return false;
  }
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    *why = QStringLiteral("no desktop session bus");
    return false;
  }
  if (!gsettings({QStringLiteral("list-keys"), QStringLiteral("org.gnome.system.proxy")})) {
    *why = QStringLiteral("the desktop has no proxy settings");
    return false;
  }
  return true;
}

bool SystemProxy::enable(const QString &host, quint16 port, QString *error) {
  QDir().mkpath(QFileInfo(stateFile()).absolutePath());
  QLockFile lock(lockPath());
  lock.lock();
  QJsonObject state;
  QFile existing(stateFile());
  if (existing.open(QIODevice::ReadOnly)) state = QJsonDocument::fromJson(existing.readAll()).object();
  existing.close();
  if (!state.contains(QStringLiteral("values"))) {
    QJsonArray values;
    for (const Key &k : kKeys) {
      QByteArray value;
      if (!gsettings({QStringLiteral("get"), QString::fromLatin1(k.schema), QString::fromLatin1(k.key)},
                     &value)) {
        *error = QStringLiteral("cannot read %1 %2")
                     .arg(QString::fromLatin1(k.schema), QString::fromLatin1(k.key));
        return false;
      }
      values.append(
          QJsonArray{QString::fromLatin1(k.schema), QString::fromLatin1(k.key), QString::fromUtf8(value)});
    }
    state.insert(QStringLiteral("values"), values);
  }
  state.insert(QStringLiteral("pid"), static_cast<qint64>(QCoreApplication::applicationPid()));
  QSaveFile out(stateFile());
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(state).toJson()) < 0 || !out.commit()) {
    *error = QStringLiteral("cannot save the previous settings: %1").arg(out.errorString());
    return false;
  }
  writeAutostart();
  const QString portText = QString::number(port);
  const QString quoted = QLatin1Char('\'') + host + QLatin1Char('\'');
  const QStringList sets[] = {
      {QStringLiteral("org.gnome.system.proxy.http"), QStringLiteral("host"), quoted},
      {QStringLiteral("org.gnome.system.proxy.http"), QStringLiteral("port"), portText},
      {QStringLiteral("org.gnome.system.proxy.https"), QStringLiteral("host"), quoted},
      {QStringLiteral("org.gnome.system.proxy.https"), QStringLiteral("port"), portText},
      {QStringLiteral("org.gnome.system.proxy.socks"), QStringLiteral("host"), quoted},
      {QStringLiteral("org.gnome.system.proxy.socks"), QStringLiteral("port"), portText},
      {QStringLiteral("org.gnome.system.proxy"), QStringLiteral("ignore-hosts"),
       QStringLiteral("['localhost', '127.0.0.0/8', '::1']")},
      {QStringLiteral("org.gnome.system.proxy"), QStringLiteral("mode"), QStringLiteral("'manual'")},
  };
  for (const QStringList &s : sets) {
    if (!gsettings(QStringList{QStringLiteral("set")} + s)) {
      *error = QStringLiteral("cannot set %1 %2").arg(s.at(0), s.at(1));
      return false;
    }
  }
  return true;
}

bool SystemProxy::restore(bool onlyOwn, QString *error) {
  if (!QFile::exists(stateFile())) {
    if (!onlyOwn) QFile::remove(autostartFile());
    return true;
  }
  if (!onlyOwn) {
    // Settings of another engine that still runs are its own to restore as it stops (on the SIGTERM that
    // comes with every stop), and it may hold the lock for a while doing so: a clear before a start must not
    // wait for that. The file is replaced whole (QSaveFile), so it is read safely without the lock.
    QFile peek(stateFile());
    if (peek.open(QIODevice::ReadOnly)) {
      const qint64 pid = QJsonDocument::fromJson(peek.readAll()).object().value(QStringLiteral("pid")).toInteger();
      if (pid != QCoreApplication::applicationPid() && engineRunning(pid)) return true;
    }
  }
  QLockFile lock(lockPath());
  lock.lock();
  QFile in(stateFile());
  if (!in.open(QIODevice::ReadOnly)) return true;  // restored meanwhile by another engine
  const QJsonObject state = QJsonDocument::fromJson(in.readAll()).object();
  in.close();
  if (onlyOwn && state.value(QStringLiteral("pid")).toInteger() != QCoreApplication::applicationPid())
    return true;
  return restoreSaved(state, error);
}

bool SystemProxy::restoreIfStale(QString *error) {
  if (!QFile::exists(stateFile())) {
    QFile::remove(autostartFile());
    return true;
  }
  QLockFile lock(lockPath());
  lock.lock();
  QFile in(stateFile());
  if (!in.open(QIODevice::ReadOnly)) return true;
  const QJsonObject state = QJsonDocument::fromJson(in.readAll()).object();
  in.close();
  // A running engine (a connection made before this ran) keeps its settings and its entry.
  if (engineRunning(state.value(QStringLiteral("pid")).toInteger())) return true;
  return restoreSaved(state, error);
}
