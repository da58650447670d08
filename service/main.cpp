// brevane-service: the service API on loopback, with real SOCKS5 nodes, for the demo and end-to-end tests.
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QTextStream>
#include <csignal>

#include "account_routes.h"
#include "admin_command.h"
#include "api_server.h"
#include "attempt_limiter.h"
#include "content_routes.h"
#include "database.h"
#include "device_routes.h"
#include "mail_outbox.h"
#include "node_pool.h"
#include "node_routes.h"
#include "payment_routes.h"
#include "signal_watcher.h"
#include "ticket_routes.h"

namespace {

QString usage() {
  return QStringLiteral(
             "usage: brevane-service [--listen HOST:PORT] [--data DIR] [--node-port-base PORT] "
             "[--allow-remote]\n"
             "                       [--public-url URL] [--ip-country CC] [--node-server PATH]\n"
             "                       [--node-engine PATH]\n"
             "                       [--account-failures N] [--caller-failures N] [--caller-codes N]\n"
             "                       [--limit-window SECONDS] [--request-timeout SECONDS]\n"
             "  --listen          address to answer on (default 127.0.0.1:18080; port 0 picks a free one)\n"
             "  --data            data folder: database, outbox.txt, uploads (default "
             "./brevane-service-data)\n"
             "  --node-port-base  first loopback port of the node servers (default 19100; 0 picks free "
             "ports)\n"
             "  --allow-remote    allow a listen address other than loopback\n"
             "  --public-url      base address handed to clients (default http://HOST:PORT)\n"
             "  --ip-country      country reported for callers (default CN)\n"
             "  --node-server     SOCKS5 server program of the nodes (default /usr/bin/microsocks)\n"
             "  --node-engine     run the nodes with this embedded_service instead, so they carry UDP too\n"
             "  --account-failures  wrong passwords per account before it waits (default 5)\n"
             "  --caller-failures   wrong passwords per caller address before it waits (default 20)\n"
             "  --caller-codes      e-mail codes per caller address before it waits (default 20)\n"
             "  --limit-window      seconds over which those are counted (default 600)\n"
             "  --request-timeout   seconds a connection has to send its whole request (default 10)\n\n") +
         AdminCommand::usage();
}

}  // namespace

int main(int argc, char *argv[]) {
  // The data folder holds password hashes, sessions and uploads: nothing the service writes is for others.
  ::umask(0077);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("brevane-service"));
  QTextStream err(stderr), out(stdout);
  QStringList args = app.arguments().mid(1);
  // The admin subcommand is dispatched before option parsing, so its arguments never reach the
  // loop below.
  if (!args.isEmpty() && args.first() == QLatin1String("admin")) return AdminCommand::run(args.mid(1));

  QString listen = QStringLiteral("127.0.0.1:18080"), dataDir = QStringLiteral("brevane-service-data");
  QString publicUrl, ipCountry = QStringLiteral("CN"), nodeServer = QStringLiteral("/usr/bin/microsocks");
  QString nodeEngine;
  int nodePortBase = 19100;
  bool allowRemote = false;
  int accountFailures = 5, callerFailures = 20, callerCodes = 20, limitWindow = 600, requestTimeout = 10;
  for (int i = 0; i < args.size(); ++i) {
    const QString a = args[i];
    // Consumes the word after the option by advancing i. A flag at the end of the line with no
    // value ends the process with status 2.
    const auto value = [&]() -> QString {
      if (i + 1 >= args.size()) {
        err << "missing value for " << a << "\n" << usage();
        ::exit(2);
      }
      return args[++i];
    };
    if (a == QLatin1String("--listen"))
      listen = value();
    else if (a == QLatin1String("--data"))
      dataDir = value();
    else if (a == QLatin1String("--node-port-base"))
      nodePortBase = value().toInt();
    else if (a == QLatin1String("--public-url"))
      publicUrl = value();
    else if (a == QLatin1String("--ip-country"))
      ipCountry = value().toUpper();
    else if (a == QLatin1String("--node-server"))
      nodeServer = value();
    else if (a == QLatin1String("--node-engine"))
      nodeEngine = value();
    else if (a == QLatin1String("--account-failures"))
      accountFailures = value().toInt();
    else if (a == QLatin1String("--caller-failures"))
      callerFailures = value().toInt();
    else if (a == QLatin1String("--caller-codes"))
      callerCodes = value().toInt();
    else if (a == QLatin1String("--limit-window"))
      limitWindow = value().toInt();
    else if (a == QLatin1String("--request-timeout"))
      requestTimeout = value().toInt();
    else if (a == QLatin1String("--allow-remote"))
      allowRemote = true;
    else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      out << usage();
      return 0;
    } else {
      err << "unknown option " << a << "\n" << usage();
      return 2;
    }
  }

  // The last colon splits host from port, so "[::1]:18080" gives "[::1]" and "18080". colon > 0
  // refuses ":18080", because an empty host leaves portOk false.
  const qsizetype colon = listen.lastIndexOf(u':');
  bool portOk = false;
  const int port = colon > 0 ? listen.mid(colon + 1).toInt(&portOk) : 0;
  QString host = colon > 0 ? listen.left(colon) : QString();
  // Brackets around an IPv6 host are removed so that QHostAddress can parse it.
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
  // QHostAddress does not resolve names: "localhost" is mapped by hand, and any other name gives a
  // null address and is refused.
  QHostAddress address(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host);
  if (!portOk || port < 0 || port > 65535 || address.isNull()) {
    err << "invalid --listen address " << listen << "\n";
    return 2;
  }
  if (!address.isLoopback() && !allowRemote) {
    err << "refusing to listen on " << listen
        << ": not a loopback address (pass --allow-remote to allow it)\n";
    return 2;
  }
  // The upper bound leaves room above the base for consecutive node ports below 65535.
  if (nodePortBase < 0 || nodePortBase > 65000) {
    err << "invalid --node-port-base\n";
    return 2;
  }

  if (accountFailures < 1 || callerFailures < 1 || callerCodes < 1 || limitWindow < 1 || requestTimeout < 1) {
    err << "limits and time-outs must be positive\n";
    return 2;
  }

  // The database is opened before the nodes because the node list comes from its seeded content.
  Database db(dataDir);
  QString error;
  if (!db.open(&error)) {
    err << "cannot open database in " << dataDir << ": " << error << "\n";
    return 1;
  }
  MailOutbox outbox(dataDir);
  NodePool nodes(nodeServer, nodePortBase);
  if (!nodeEngine.isEmpty())
    nodes.useEngine(nodeEngine, QDir(dataDir).absoluteFilePath(QStringLiteral("nodes")));
  // If any node fails to start, the service exits with status 1 before it listens.
  if (!nodes.start(db.content(QStringLiteral("nodes")), &error)) {
    err << error << "\n";
    return 1;
  }

  // The three limiters are separate objects; they share only the length of their counting window.
  AttemptLimiter accountLimiter(accountFailures, limitWindow), callerLimiter(callerFailures, limitWindow),
      codeLimiter(callerCodes, limitWindow);
  ServiceEnv env;
  env.accountFailures = &accountLimiter;
  env.callerFailures = &callerLimiter;
  env.callerCodes = &codeLimiter;
  env.db = &db;
  env.nodes = &nodes;
  env.outbox = &outbox;
  env.ipCountry = ipCountry;
  env.uploadDir = QDir(dataDir).absoluteFilePath(QStringLiteral("uploads"));
  env.logDir = QDir(dataDir).absoluteFilePath(QStringLiteral("app_logs"));
  RequestLimits requestLimits;
  requestLimits.requestTimeoutMs = requestTimeout * 1000;
  ApiServer server(env, requestLimits);
  AccountRoutes::install(server);
  NodeRoutes::install(server);
  DeviceRoutes::install(server);
  PaymentRoutes::install(server);
  TicketRoutes::install(server);
  ContentRoutes::install(server);

  // Returns the bound port, so --listen with port 0 learns the actual one; 0 means the bind
  // failed.
  const quint16 actual = server.listen(address, quint16(port));
  if (actual == 0) {
    err << "cannot listen on " << listen << "\n";
    return 1;
  }
  const QString hostText = address.protocol() == QAbstractSocket::IPv6Protocol
                               ? u'[' + address.toString() + u']'
                               : address.toString();
  // The default base URL uses the real port and brackets an IPv6 host. A given --public-url loses
  // one trailing slash so that paths can be appended.
  server.env().baseUrl = publicUrl.isEmpty() ? QStringLiteral("http://%1:%2").arg(hostText).arg(actual)
                                             : (publicUrl.endsWith(u'/') ? publicUrl.chopped(1) : publicUrl);

  // SIGTERM and SIGINT end the event loop, so the node servers are stopped on the way out.
  SignalWatcher stopSignals({SIGTERM, SIGINT});
  // Quitting returns from app.exec(), so execution reaches nodes.stop() below.
  QObject::connect(&stopSignals, &SignalWatcher::received, &app, [] { QCoreApplication::quit(); });
  ::signal(SIGPIPE, SIG_IGN);
  // Tests start the service as a child; when a test dies without stopping it, the service (and so its
  // node servers) goes with it instead of lingering on loopback.
  if (qEnvironmentVariableIntValue("BREVANE_EXIT_WITH_PARENT") == 1) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the process has already been re-parented to pid 1, the parent died before the death
    // signal was set, so the service exits at once.
    if (::getppid() == 1) return 0;
  }

  out << "brevane-service listening on " << server.env().baseUrl << " (data " << QDir(dataDir).absolutePath()
      << ")" << Qt::endl;
  const int rc = app.exec();
  // Explicit stop on the normal path, before "stopped" is printed; the pool's destructor calls
  // stop again.
  nodes.stop();
  out << "brevane-service stopped" << Qt::endl;
  return rc;
}
