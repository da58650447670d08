// embedded_service: the tunnel engine the client starts.
//   embedded_service -S <pass phrase> run -C <configuration directory>
//   embedded_service -S <pass phrase> clear
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include <deployment.h>

#include "control_api.h"
#include "engine.h"
#include "engine_log.h"
#include "system_proxy.h"

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &c, 1);
}

void say(const QString &line) {
  const QByteArray bytes = QStringLiteral("embedded_service: %1\n").arg(line).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

constexpr int kExitUsage = 64;
constexpr int kExitPassphrase = 2;

int usage() {
  say(QStringLiteral("usage: embedded_service -S <pass phrase> run -C <directory> | clear"));
  return kExitUsage;
}
}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // The client's cache folder: the saved system proxy settings live beside its log.
  QCoreApplication::setOrganizationName(QStringLiteral("Brevane"));
  QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));

  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2 || args.at(0) != QLatin1String("-S") ||
      !ControlApi::sameSecret(args.at(1).toUtf8(), QByteArray(deployment::kEnginePassphrase))) {
    say(QStringLiteral("wrong or missing pass phrase"));
    return kExitPassphrase;
  }
  const QStringList rest = args.mid(2);
  if (rest.value(0) == QLatin1String("clear")) {
    if (rest.size() != 1) return usage();
    QString error;
    if (!SystemProxy::restore(false, &error)) {
      say(QStringLiteral("system proxy: %1").arg(error));
      return 1;
    }
    return 0;
  }
  if (rest.value(0) != QLatin1String("run") || rest.size() != 3 || rest.at(1) != QLatin1String("-C")) return usage();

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

  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
    say(QStringLiteral("cannot set up signal handling"));
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  Engine engine(std::move(config));
  QSocketNotifier notifier(g_signalPipe[1], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
    char c;
    [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &c, 1);
    notifier.setEnabled(false);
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

  EngineLog::info(QStringLiteral("embedded_service %1 starting, pid %2").arg(QStringLiteral("1.0")).arg(QCoreApplication::applicationPid()));
  if (!engine.start(&error)) {
    EngineLog::error(error);
    say(error);
    engine.stop();
    return 1;
  }
  return app.exec();
}
