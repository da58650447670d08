// embedded_service: the tunnel engine the client starts.
//   embedded_service -S <pass phrase> run -C <configuration directory>
//   embedded_service -S <pass phrase> clear
//   embedded_service restore-proxy
#include <deployment.h>
#include <signal_watcher.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "control_api.h"
#include "engine.h"
#include "engine_log.h"
#include "nft_rules.h"
#include "system_proxy.h"

namespace {
void say(const QString &line) {
  const QByteArray bytes = QStringLiteral("embedded_service: %1\n").arg(line).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

constexpr int kExitUsage = 64;
constexpr int kExitPassphrase = 2;

int usage() {
  say(QStringLiteral(
      "usage: embedded_service -S <pass phrase> run -C <directory> | clear; embedded_service restore-proxy"));
  return kExitUsage;
}
}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // The client's cache folder: the saved system proxy settings live beside its log.
  QCoreApplication::setOrganizationName(QStringLiteral("Brevane"));
  QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));

  const QStringList args = app.arguments().mid(1);
  // The login-time repair of the desktop's proxy settings (see SystemProxy). It only ever puts back the
  // user's own saved settings, so it needs no pass phrase, and the autostart entry that runs it holds none.
  if (args == QStringList{QStringLiteral("restore-proxy")}) {
    QString error;
    if (!SystemProxy::restoreIfStale(&error)) {
      say(QStringLiteral("system proxy: %1").arg(error));
      return 1;
    }
    return 0;
  }
  if (args.size() < 2 || args.at(0) != QLatin1String("-S") ||
      !ControlApi::sameSecret(args.at(1).toUtf8(), QByteArray(deployment::kEnginePassphrase))) {
    say(QStringLiteral("wrong or missing pass phrase"));
    return kExitPassphrase;
  }
  const QStringList rest = args.mid(2);
  if (rest.value(0) == QLatin1String("clear")) {
    if (rest.size() != 1) return usage();
    QString error;
    bool ok = true;
    if (!NftRules::remove(&error)) {
      say(QStringLiteral("system-wide mode: %1").arg(error));
      ok = false;
    }
    if (!SystemProxy::restore(false, &error)) {
      say(QStringLiteral("system proxy: %1").arg(error));
      ok = false;
    }
    return ok ? 0 : 1;
  }
  if (rest.value(0) != QLatin1String("run") || rest.size() != 3 || rest.at(1) != QLatin1String("-C"))
    return usage();

  EngineConfig config;
  try {
    config = EngineConfig::load(rest.at(2));
  } catch (const ConfigError &e) {
    say(QStringLiteral("configuration refused: %1").arg(QString::fromStdString(e.what())));
    return 1;
  }
  QString error;
  if (!EngineLog::open(config.log, &error)) {
    say(error);
    return 1;
  }

  SignalWatcher stopSignals({SIGTERM, SIGINT, SIGHUP});
  if (!stopSignals.isValid()) {
    say(QStringLiteral("cannot set up signal handling"));
    return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);

  Engine engine(std::move(config));
  QObject::connect(&stopSignals, &SignalWatcher::received, &app, [&] {
    // A second signal while stopping changes nothing.
    QObject::disconnect(&stopSignals, &SignalWatcher::received, &app, nullptr);
    EngineLog::info(QStringLiteral("signal received, stopping"));
    engine.stop();
    app.exit(0);
  });
  QObject::connect(&engine, &Engine::fatal, &app, [&](const QString &message) {
    EngineLog::error(message);
    say(message);
    engine.stop();
    app.exit(1);
  });

  EngineLog::info(QStringLiteral("embedded_service %1 starting, pid %2")
                      .arg(QStringLiteral("1.0"))
                      .arg(QCoreApplication::applicationPid()));
  if (!engine.start(&error)) {
    EngineLog::error(error);
    say(error);
    engine.stop();
    return 1;
  }
  return app.exec();
}
