/*
 * Runs one maintenance command against the service database from the command line. run takes
 * --data DIR out of the arguments wherever it appears, opens the database there, and then compares
 * the first remaining word with each command in turn. A command given too few arguments prints
 * usage and falls through to the end. The exit status is 0 on success, 2 on bad usage, and 1 when
 * the database cannot be opened, the target is not found, or an exception is thrown.
 */
#include "admin_command.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
      "  set-plans <json array>                    replace the membership plans on sale\n"
      "  mark-paid <order_no>                      mark an order paid and extend the membership\n"
      "  requests [count]                          the latest requests received (method, path, status)\n"
      "  add-invite <digital_id> <hours>           count one more invitation with that reward pending\n"
      "  add-device <digital_id> <device_id> <platform> <online 0|1> <model> [version]\n"
      "                                            bind a device to an account\n"
      "  clear-history <digital_id>                remove an account's connection history\n"
      "  add-connection <digital_id> <days_ago> <down_bytes> <up_bytes> <seconds>\n"
      "                                            add a finished connection (starting 10:00 that day)\n");
}

int AdminCommand::run(const QStringList &argsIn) {
  QTextStream out(stdout), err(stderr);
  QStringList args = argsIn;
  QString dataDir;
  // --data may appear anywhere; it and its value are removed, so the command word is the first of
  // what remains.
  const qsizetype d = args.indexOf(QStringLiteral("--data"));
  if (d >= 0 && d + 1 < args.size()) {
    dataDir = args.at(d + 1);
    args.remove(d, 2);
  }
  // A trailing --data with no value leaves dataDir empty and ends here with status 2.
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
  // Prints usage when fewer than n arguments follow the command. The caller's test then fails, and
  // later tests don't match the command either.
  const auto need = [&](int n) {
    if (args.size() < n) {
      err << usage();
      return false;
    }
    return true;
  };
  try {
    if (cmd == QLatin1String("latest-code") && need(1)) {
      // The newest code for the address, whatever its purpose and whether or not it was used; the
      // address is lower-cased as the routes store it.
      const QVariant code =
          db.scalar(QStringLiteral("SELECT code FROM email_codes WHERE email = ? ORDER BY id DESC LIMIT 1"),
                    {args[0].trimmed().toLower()});
      // An invalid result is taken to mean that no code was sent to that address.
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
      // The target is stored as given; only the scope word is checked.
      db.exec(QStringLiteral("INSERT INTO events(scope, target, type, created_at) VALUES(?, ?, ?, ?)"),
              {args[0], args[1], args[2], QDateTime::currentSecsSinceEpoch()});
      out << "queued " << args[2] << " for " << args[0] << ' ' << args[1] << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("set-used-traffic") && need(2)) {
      bool ok = false;
      // Values such as "1e9" or "-5" are refused; only a whole number of zero or more passes.
      const qint64 bytes = args[1].toLongLong(&ok);
      if (!ok || bytes < 0) {
        err << "bytes must be a non-negative integer" << Qt::endl;
        return 2;
      }
      // The row count decides: zero rows changed means no account has that digital ID.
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
      // For example, 30 days gives now plus 2592000 seconds; 0 days expires at once, and
      // effectiveVipType then counts the account as level 1.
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
      // The version id must parse as an integer, and the kind must be exactly "optional" or
      // "forced".
      if (!ok || (args[2] != QLatin1String("optional") && args[2] != QLatin1String("forced"))) {
        err << usage();
        return 2;
      }
      // All words after the kind are joined with spaces into the notes; without them, a default
      // note is used in both languages.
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
      // Each "--attach" takes the next word as a picture. A final "--attach" with nothing after it
      // becomes part of the text.
      for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--attach") && i + 1 < args.size())
          pictures << args[++i];
        else
          words << args[i];
      }
      // A non-numeric ticket id and an unknown ticket both report "no ticket".
      if (!ok || !TicketRoutes::answer(db, id, words.join(u' '), pictures)) {
        err << "no ticket " << args[0] << Qt::endl;
        return 1;
      }
      out << "answered ticket " << id << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("set-plans") && need(1)) {
      const QJsonDocument doc = QJsonDocument::fromJson(args[0].toUtf8());
      if (!doc.isArray()) {
        err << usage();
        return 2;
      }
      // The old plans are deleted and the new ones inserted inside one transaction.
      db.transaction();
      db.exec(QStringLiteral("DELETE FROM content WHERE kind = 'plans'"), {});
      int sort = 0;
      for (const QJsonValue &v : doc.array()) {
        const QJsonObject plan = v.toObject();
        // The item id comes from each plan's "id"; a plan without one gets 0. The sort follows the
        // array order from 0.
        db.exec(QStringLiteral("INSERT INTO content(kind, item_id, sort, body) VALUES('plans', ?, ?, ?)"),
                {plan.value("id").toInteger(), sort++,
                 QString::fromUtf8(QJsonDocument(plan).toJson(QJsonDocument::Compact))});
      }
      db.commit();
      // Prints the number of plans stored.
      out << "plans " << sort << Qt::endl;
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
    // Gives an invalid QVariant when no account has that digital ID.
    const auto userId = [&](const QString &digitalId) {
      return db.scalar(QStringLiteral("SELECT id FROM users WHERE digital_id = ?"), {digitalId});
    };
    if (cmd == QLatin1String("add-invite") && need(2)) {
      bool ok = false;
      const int hours = args[1].toInt(&ok);
      if (!ok || hours < 0) {
        err << usage();
        return 2;
      }
      // Adds the invitation and its reward hours in one statement; zero rows changed means no such
      // account.
      if (db.changes(QStringLiteral("UPDATE users SET invite_count = invite_count + 1,"
                                    " reward_pending_hours = reward_pending_hours + ? WHERE digital_id = ?"),
                     {hours, args[0]}) == 0) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("add-device") && need(5)) {
      const QVariant user = userId(args[0]);
      // A blank device id is reported as a missing account.
      if (!user.isValid() || args[1].trimmed().isEmpty()) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      // An existing binding of this account and device keeps its last_seen; only platform, model,
      // version and online are replaced.
      db.exec(QStringLiteral(
                  "INSERT INTO devices(user_id, device_id, platform, model, version, online, last_seen)"
                  " VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, device_id) DO UPDATE SET"
                  " platform = excluded.platform, model = excluded.model, version = excluded.version,"
                  " online = excluded.online"),
              {user, args[1].trimmed(), args[2], args[4], args.value(5),
               args[3] == QLatin1String("1") ? 1 : 0, QDateTime::currentSecsSinceEpoch()});
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("clear-history") && need(1)) {
      const QVariant user = userId(args[0]);
      if (!user.isValid()) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      db.exec(QStringLiteral("DELETE FROM connections WHERE user_id = ?"), {user});
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("add-connection") && need(5)) {
      const QVariant user = userId(args[0]);
      bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
      const int daysAgo = args[1].toInt(&ok1);
      const qint64 down = args[2].toLongLong(&ok2), up = args[3].toLongLong(&ok3),
                   secs = args[4].toLongLong(&ok4);
      // The account is checked before the numbers, so an unknown account exits 1 even when the
      // numbers are malformed.
      if (!user.isValid()) {
        err << "no account " << args[0] << Qt::endl;
        return 1;
      }
      if (!ok1 || !ok2 || !ok3 || !ok4 || daysAgo < 0 || down < 0 || up < 0 || secs < 0) {
        err << usage();
        return 2;
      }
      // Starts at 10:00 local time, daysAgo days before today, and ends secs seconds later.
      const qint64 start = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(10, 0)).toSecsSinceEpoch();
      // The node, the address and the place names are the same fixed values for every added
      // connection.
      db.exec(QStringLiteral(
                  "INSERT INTO connections(user_id, device_id, node_id, ip, start_at, end_at, up_bytes, "
                  "down_bytes,"
                  " country_zh, country_en, name_zh, name_en) VALUES(?, '', 1, '127.0.0.1', ?, ?, ?, ?,"
                  " '日本', 'Japan', '东京 01', 'Tokyo 01')"),
              {user, start, start + secs, up, down});
      out << "ok" << Qt::endl;
      return 0;
    }
    if (cmd == QLatin1String("requests")) {
      // No argument gives 100. A number is clamped to 1..100000, and a non-number reads as 0 and
      // so becomes 1.
      const int count = args.isEmpty() ? 100 : qBound(1, args[0].toInt(), 100000);
      // The inner query takes the newest rows, and the outer one prints them oldest first.
      const auto rows = db.rows(
          QStringLiteral("SELECT * FROM (SELECT * FROM requests ORDER BY id DESC LIMIT ?) ORDER BY id"),
          {count});
      // One tab-separated line per request: time with milliseconds, method, path, status, code and
      // duration in milliseconds.
      for (const auto &r : rows)
        out << QDateTime::fromMSecsSinceEpoch(r.value("at").toLongLong()).toString(Qt::ISODateWithMs) << '\t'
            << r.value("method").toString() << '\t' << r.value("path").toString() << '\t'
            << r.value("status").toInt() << '\t' << r.value("code").toInt() << '\t'
            << r.value("millis").toInt() << Qt::endl;
      return 0;
    }
  } catch (const std::exception &e) {
    // Any exception thrown by a command is printed and ends the program with status 1.
    err << "error: " << e.what() << Qt::endl;
    return 1;
  }
  if (args.size() >= 0) err << usage();
  return 2;
}
