#include "admin_command.h"

#include <QDateTime>
#include <QTextStream>

#include "content_routes.h"
#include "database.h"
#include "payment_routes.h"
#include "ticket_routes.h"

QString AdminCommand::usage() {
  return QStringLiteral(
      "brevane-service admin --data DIR <command>\n"
      "  latest-code <email>                       the newest e-mail code sent to that address\n"
      "  queue-event user <digital_id> <type>      queue an event for an account (e.g. connectForceOffline)\n"
      "  queue-event device <device_id> <type>     queue an event for one device\n"
      "  set-used-traffic <digital_id> <bytes>     set the data an account has used\n"
      "  set-membership <digital_id> <vip_type> <days>  set a membership level (0..3) lasting that many "
      "days\n"
      "  publish-release <version_id> <version_no> <optional|forced> [notes]\n"
      "  answer-ticket <ticket_id> <text> [--attach URL]...  answer a ticket as support, with pictures\n"
      "                                            already stored under /uploads/\n"
      "  mark-paid <order_no>                      mark an order paid and extend the membership\n"
      "  requests [count]                          the latest requests received (method, path, status)\n");
}

int AdminCommand::run(const QStringList &argsIn) {
  QTextStream out(stdout), err(stderr);
  QStringList args = argsIn;
  QString dataDir;
  const qsizetype d = args.indexOf(QStringLiteral("--data"));
  if (d >= 0 && d + 1 < args.size()) {
    dataDir = args.at(d + 1);
    args.remove(d, 2);
  }
  if (dataDir.isEmpty() || args.isEmpty()) {
    err << usage();
    return 2;
  }
  Database db(dataDir);
  QString error;
  if (!db.open(&error)) {
    err << "cannot open database: " << error << Qt::endl;
    return 1;
  }
  const QString cmd = args.takeFirst();
  const auto need = [&](int n) {
    if (args.size() < n) {
      err << usage();
      return false;
    }
    return true;
  };
  try {
    if (cmd == QLatin1String("latest-code") && need(1)) {
      const QVariant code =
          db.scalar(QStringLiteral("SELECT code FROM email_codes WHERE email = ? ORDER BY id DESC LIMIT 1"),
                    {args[0].trimmed().toLower()});
      if (!code.isValid()) {
        err << "no code for " << args[0] << Qt::endl;
        return 1;
      }
      out << code.toString() << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("queue-event") && need(3)) {
      if (args[0] != QLatin1String("user") && args[0] != QLatin1String("device")) {
        err << usage();
        return 2;
      }
      db.exec(QStringLiteral("INSERT INTO events(scope, target, type, created_at) VALUES(?, ?, ?, ?)"),
              {args[0], args[1], args[2], QDateTime::currentSecsSinceEpoch()});
      out << "queued " << args[2] << " for " << args[0] << ' ' << args[1] << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("set-used-traffic") && need(2)) {
      bool ok = false;
      const qint64 bytes = args[1].toLongLong(&ok);
      if (!ok || bytes < 0) {
        err << "bytes must be a non-negative integer" << Qt::endl;
        return 2;
      }
      if (db.changes(QStringLiteral("UPDATE users SET used_bytes = ? WHERE digital_id = ?"),
                     {bytes, args[0]}) == 0) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("set-membership") && need(3)) {
      bool ok1 = false, ok2 = false;
      const int level = args[1].toInt(&ok1);
      const int days = args[2].toInt(&ok2);
      if (!ok1 || !ok2 || level < 0 || level > 3 || days < 0) {
        err << usage();
        return 2;
      }
      const qint64 expire = QDateTime::currentSecsSinceEpoch() + qint64(days) * 86400;
      if (db.changes(
              QStringLiteral(
                  "UPDATE users SET vip_type = ?, expire_at = ?, cycle = 'month' WHERE digital_id = ?"),
              {level, expire, args[0]}) == 0) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("publish-release") && need(3)) {
      bool ok = false;
      const int versionId = args[0].toInt(&ok);
      if (!ok || (args[2] != QLatin1String("optional") && args[2] != QLatin1String("forced"))) {
        err << usage();
        return 2;
      }
      const QString notes = args.size() > 3 ? args.mid(3).join(u' ') : QString();
      ContentRoutes::publishRelease(
          db, versionId, args[1], args[2] == QLatin1String("forced"),
          notes.isEmpty() ? QStringLiteral("性能与稳定性改进。") : notes,
          notes.isEmpty() ? QStringLiteral("Performance and stability improvements.") : notes);
      out << "published " << args[1] << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("answer-ticket") && need(2)) {
      bool ok = false;
      const qint64 id = args[0].toLongLong(&ok);
      QStringList words, pictures;
      for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--attach") && i + 1 < args.size()) pictures << args[++i];
        else words << args[i];
      }
      if (!ok || !TicketRoutes::answer(db, id, words.join(u' '), pictures)) {
        err << "no ticket " << args[0] << Qt::endl;
        return 1;
      }
      out << "answered ticket " << id << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("mark-paid") && need(1)) {
      if (!PaymentRoutes::markPaid(db, args[0])) {
        err << "no unpaid order " << args[0] << Qt::endl;
        return 1;
      }
      out << "paid " << args[0] << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("requests")) {
      const int count = args.isEmpty() ? 100 : qBound(1, args[0].toInt(), 100000);
      const auto rows = db.rows(
          QStringLiteral("SELECT * FROM (SELECT * FROM requests ORDER BY id DESC LIMIT ?) ORDER BY id"),
          {count});
      for (const auto &r : rows)
        out << QDateTime::fromMSecsSinceEpoch(r.value("at").toLongLong()).toString(Qt::ISODateWithMs) << '\t'
            << r.value("method").toString() << '\t' << r.value("path").toString() << '\t'
            << r.value("status").toInt() << '\t' << r.value("code").toInt() << '\t'
            << r.value("millis").toInt() << Qt::endl;
      return 0;
    }
  } catch (const std::exception &e) {
    err << "error: " << e.what() << Qt::endl;
    return 1;
  }
  if (args.size() >= 0) err << usage();
  return 2;
}
