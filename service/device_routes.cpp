/*
 * Handles an account's devices, its connect and disconnect reports, its connection history and the
 * event poll. A connect ends any open connection of the device, then inserts a row with no end_at.
 * A disconnect or an unbind closes that row: it books estimated bytes from the elapsed seconds and
 * adds them to the user's used_bytes. Unbinding deletes the device and its sessions, and it can
 * queue a connectForceOffline event. The poll hands out such events one at a time. If none is
 * waiting, it reports whether the account has used up its quota. All state lives in the devices,
 * connections, tokens, events and users tables.
 */
#include "device_routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTime>

#include "account_routes.h"
#include "api_server.h"
#include "database.h"
#include "node_routes.h"
#include "password_hasher.h"

namespace {

// Whole seconds since the epoch, the unit of every start_at, end_at, last_seen and created_at
// written here.
qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// The service does not see the tunnel's bytes; it books a steady estimate per connected second.
constexpr qint64 kDownBytesPerSecond = 96 * 1024;
// A 10-second connection books 10 × 98304 = 983040 bytes down and 10 × 12288 = 122880 up, so
// used_bytes grows by 1105920.
constexpr qint64 kUpBytesPerSecond = 12 * 1024;

// Hours are not wrapped at 24 and the fraction is always zero; 3725 seconds gives 1 hour, (62 %
// 60) = 2 minutes, 5 seconds, so "1:02:05.000000".
QString durationText(qint64 secs) {
  return QStringLiteral("%1:%2:%3.000000")
      .arg(secs / 3600)
      .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

// Ends every open connection of one device. A connection row is open while end_at is NULL, and
// connect calls this before it inserts a new row, so a device normally has at most one open row.
void closeConnections(Database &db, qint64 userId, const QString &device) {
  const auto open =
      db.rows(QStringLiteral("SELECT id, start_at FROM connections WHERE user_id = ? AND device_id = ?"
                             " AND end_at IS NULL"),
              {userId, device});
  for (const auto &c : open) {
    const qint64 end = now();
    // Clamped at 0 so that a start_at later than the clock cannot book negative traffic.
    const qint64 secs = qMax<qint64>(0, end - c.value("start_at").toLongLong());
    const qint64 down = secs * kDownBytesPerSecond, up = secs * kUpBytesPerSecond;
    db.exec(QStringLiteral("UPDATE connections SET end_at = ?, up_bytes = ?, down_bytes = ? WHERE id = ?"),
            {end, up, down, c.value("id")});
    // The same total is added to the user's running used_bytes, which the event poll compares with
    // the quota.
    db.exec(QStringLiteral("UPDATE users SET used_bytes = used_bytes + ? WHERE id = ?"), {up + down, userId});
  }
}

}  // namespace

// Upsert on (user_id, device_id): the first call inserts the row, and later calls refresh
// platform, model, version and last_seen but leave id and online alone. The id is trimmed and cut
// to 200 characters, the same way as in every other route here, so all of them match the same row.
void DeviceRoutes::touchDevice(ApiContext &ctx, qint64 userId) {
  const QString device = ctx.deviceId().trimmed().left(200);
  // A request without a deviceId header records no device.
  if (device.isEmpty()) return;
  ctx.env->db->exec(
      QStringLiteral("INSERT INTO devices(user_id, device_id, platform, model, version, last_seen) VALUES(?, "
                     "?, ?, ?, ?, ?)"
                     " ON CONFLICT(user_id, device_id) DO UPDATE SET platform = excluded.platform,"
                     " model = excluded.model, version = excluded.version, last_seen = excluded.last_seen"),
      {userId, device, ctx.platform().left(16), ctx.model().left(200), ctx.version().left(200), now()});
}

void DeviceRoutes::setOnline(ApiContext &ctx, qint64 userId, bool online) {
  ctx.env->db->exec(
      QStringLiteral("UPDATE devices SET online = ?, last_seen = ? WHERE user_id = ? AND device_id = ?"),
      {online ? 1 : 0, now(), userId, ctx.deviceId().trimmed().left(200)});
  // Going offline also closes the device's open connection, so its traffic is booked at that
  // moment.
  if (!online) closeConnections(*ctx.env->db, userId, ctx.deviceId().trimmed().left(200));
}

// Builds finished connections from the "history" seed items. Each start is midnight of today minus
// days_ago plus the HH:mm of "start". For example, days_ago 2, start "09:30" and minutes 45 give
// midnight two days back + 34200 s, and an end 2700 s later. The rows have an empty device_id and
// a set end_at, so closeConnections never touches them.
void DeviceRoutes::seedHistory(Database &db, qint64 userId) {
  const QDateTime today(QDate::currentDate(), QTime(0, 0));
  for (const QJsonObject &h : db.content(QStringLiteral("history"))) {
    const QJsonObject node = NodeRoutes::nodeById(db, h.value("node_id").toInteger());
    const QJsonObject country = NodeRoutes::countryByCode(db, node.value("country").toString());
    const QTime at = QTime::fromString(h.value("start").toString(), QStringLiteral("HH:mm"));
    const qint64 start =
        today.addDays(-h.value("days_ago").toInt()).addSecs(QTime(0, 0).secsTo(at)).toSecsSinceEpoch();
    const qint64 end = start + h.value("minutes").toInt() * 60;
    db.exec(
        QStringLiteral(
            "INSERT INTO connections(user_id, device_id, node_id, ip, start_at, end_at, up_bytes, down_bytes,"
            " country_zh, country_en, name_zh, name_en) VALUES(?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {userId, node.value("id").toInteger(), h.value("ip").toString(), start, end,
         h.value("up").toInteger(), h.value("down").toInteger(), country.value("name_zh").toString(),
         country.value("name_en").toString(), node.value("name_zh").toString(),
         node.value("name_en").toString()});
  }
}

void DeviceRoutes::install(ApiServer &server) {
  using A = ApiServer;

  // Lists only the caller's own devices, oldest first by row id.
  server.api("GET", "/api/user/device", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray list;
    for (const auto &d : ctx.env->db->rows(
             QStringLiteral("SELECT * FROM devices WHERE user_id = ? ORDER BY id"), {ctx.userId()}))
      list.append(QJsonObject{{"device_id", d.value("device_id").toString()},
                              {"id", d.value("id").toLongLong()},
                              {"model", d.value("model").toString()},
                              {"online", d.value("online").toInt()},
                              {"platform", d.value("platform").toString()},
                              {"version", d.value("version").toString()}});
    return QJsonObject{{"list", list}};
  });

  // Unbinds up to 100 of the caller's devices. Every id is checked and looked up before the first
  // change, so a wrong type or a foreign or unknown id refuses the request with nothing deleted.
  server.api("DELETE", "/api/user/device", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QJsonArray ids = ctx.array("ids");
    if (ids.isEmpty() || ids.size() > 100)
      refuse(400, QStringLiteral("请选择要解绑的设备"), QStringLiteral("Choose the devices to unbind"));
    QList<QVariantMap> targets;
    for (const auto &v : ids) {
      // Only whole numbers pass: a JSON 3.5 differs from its integer 3 and is refused.
      if (!v.isDouble() || v.toDouble() != double(v.toInteger()))
        refuse(400, QStringLiteral("参数类型错误：ids"), QStringLiteral("Wrong type for field: ids"));
      const QVariantMap d = db.row(QStringLiteral("SELECT * FROM devices WHERE id = ? AND user_id = ?"),
                                   {v.toInteger(), ctx.userId()});
      if (d.isEmpty()) refuse(404, QStringLiteral("设备不存在"), QStringLiteral("No such device"));
      targets.append(d);
    }
    for (const auto &d : targets) {
      const QString device = d.value("device_id").toString();
      // Traffic is booked before the device row goes away.
      closeConnections(db, ctx.userId(), device);
      db.exec(QStringLiteral("DELETE FROM devices WHERE id = ?"), {d.value("id")});
      // The unbound device is signed out; if it is connected, its next poll tells it to disconnect. The
      // event names the ended session, because that session is the only one on the device left to ask.
      const QList<QVariantMap> sessions =
          db.rows(QStringLiteral("SELECT digest FROM tokens WHERE user_id = ? AND device_id = ?"),
                  {ctx.userId(), device});
      db.exec(QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND device_id = ?"),
              {ctx.userId(), device});
      // Only a device marked online gets events; an offline one has nothing to disconnect.
      if (d.value("online").toInt() != 0)
        for (const QVariantMap &session : sessions)
          db.exec(QStringLiteral("INSERT INTO events(scope, target, type, created_at, token_digest)"
                                 " VALUES('device', ?, 'connectForceOffline', ?, ?)"),
                  {device, now(), session.value("digest")});
    }
    ctx.setOk(QStringLiteral("解绑成功"), QStringLiteral("Device unbound"));
    return QJsonObject();
  });

  // Starts a connection of the calling device to a node. The limit counts the other devices that
  // are online, so a device that reconnects does not count itself. With kMaxDevices at 5, four
  // others let the caller in (five online) and five others refuse it.
  server.api("POST", "/api/user/device/connect", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const qint64 nodeId = ctx.integer("node_id");
    const QJsonObject node = NodeRoutes::nodeById(db, nodeId);
    if (node.isEmpty()) refuse(404, QStringLiteral("节点不存在"), QStringLiteral("No such node"));
    const QString device = ctx.deviceId().trimmed().left(200);
    const int others =
        db.scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM devices WHERE user_id = ? AND online = 1 AND device_id <> ?"),
                  {ctx.userId(), device})
            .toInt();
    if (others >= kMaxDevices)
      refuse(403, QStringLiteral("同时在线设备已达上限"),
             QStringLiteral("Too many devices are connected at once"));
    // The device row must exist before the UPDATE below can mark it online.
    touchDevice(ctx, ctx.userId());
    closeConnections(db, ctx.userId(), device);
    const QJsonObject country = NodeRoutes::countryByCode(db, node.value("country").toString());
    // The clientip header, cut to 64 characters, is used when present; otherwise the socket's
    // remote address is used. Country and node names are copied in both languages so that later
    // history does not depend on the node still existing.
    db.exec(QStringLiteral("INSERT INTO connections(user_id, device_id, node_id, ip, start_at, country_zh, "
                           "country_en, name_zh,"
                           " name_en) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {ctx.userId(), device, nodeId,
             ctx.header("clientip").left(64).isEmpty() ? ctx.remoteIp : ctx.header("clientip").left(64),
             now(), country.value("name_zh").toString(), country.value("name_en").toString(),
             node.value("name_zh").toString(), node.value("name_en").toString()});
    db.exec(
        QStringLiteral("UPDATE devices SET online = 1, last_seen = ? WHERE user_id = ? AND device_id = ?"),
        {now(), ctx.userId(), device});
    return QJsonObject();
  });

  server.api("POST", "/api/user/device/disconnect", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // node_id is read only so that a missing or mistyped field is handled the same way as in
    // connect; its value is not used.
    ctx.integer("node_id");
    setOnline(ctx, ctx.userId(), false);
    return QJsonObject();
  });

  server.api("GET", "/api/traffic/stat", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // The inner query takes the 30 most recent finished connections, newest first; the outer query
    // puts them back in time order for the chart.
    const auto rows = ctx.env->db->rows(
        QStringLiteral("SELECT * FROM (SELECT * FROM connections WHERE user_id = ? AND end_at IS NOT NULL"
                       " ORDER BY start_at DESC, id DESC LIMIT 30) ORDER BY start_at, id"),
        {ctx.userId()});
    QJsonArray list;
    for (const auto &c : rows) {
      const qint64 start = c.value("start_at").toLongLong(), end = c.value("end_at").toLongLong();
      list.append(QJsonObject{
          {"country_name", ctx.tr(c.value("country_zh").toString(), c.value("country_en").toString())},
          {"down_link", c.value("down_bytes").toLongLong()},
          {"duration", durationText(qMax<qint64>(0, end - start))},
          {"end_time", formatTime(end)},
          {"ip", c.value("ip").toString()},
          {"name", ctx.tr(c.value("name_zh").toString(), c.value("name_en").toString())},
          {"report_date", QDateTime::fromSecsSinceEpoch(start).date().toString(Qt::ISODate)},
          {"start_time", formatTime(start)},
          {"up_link", c.value("up_bytes").toLongLong()},
      });
    }
    return QJsonObject{{"list", list}};
  });

  // Public on purpose: an unbound device has lost its session, yet must still learn that it has to
  // disconnect.
  server.api("GET", "/api/poll/event", A::Public, [](ApiContext &ctx) -> QJsonValue {
    // Public route: it authenticates by itself from the token header, and it hashes a token only
    // when it is at most 256 characters long.
    Database &db = *ctx.env->db;
    const QString device = ctx.deviceId().trimmed().left(200);
    const QString token = ctx.header("token");
    const QString digest =
        token.isEmpty() || token.size() > 256 ? QString() : PasswordHasher::tokenDigest(token);
    const QVariantMap session =
        digest.isEmpty() ? QVariantMap()
                         : db.row(QStringLiteral("SELECT u.*, t.device_id AS session_device FROM tokens t"
                                                 " JOIN users u ON u.id = t.user_id WHERE t.digest = ?"),
                                  {digest});
    // Marks the event delivered before returning it, so each stored event reaches a client once.
    const auto deliver = [&](const QVariantMap &event) -> QJsonValue {
      db.exec(QStringLiteral("UPDATE events SET delivered = 1 WHERE id = ?"), {event.value("id")});
      return QJsonObject{{"type", event.value("type").toString()}};
    };
    // A device's events go to a session on that device, or to the session whose ending raised them; the
    // deviceId header alone names a device but proves nothing.
    if (!device.isEmpty() && !digest.isEmpty()) {
      // The SQL gets this flag as a bound 0 or 1. Events with an empty token_digest go only to a
      // session that lives on that device. An event naming the caller's own digest still matches
      // after that session has been deleted by an unbind.
      const bool onDevice = !session.isEmpty() && session.value("session_device").toString() == device;
      const QVariantMap e =
          db.row(QStringLiteral("SELECT * FROM events WHERE scope = 'device' AND target = ? AND delivered = 0"
                                " AND (token_digest = ? OR (? AND token_digest = '')) ORDER BY id LIMIT 1"),
                 {device, digest, onDevice});
      if (!e.isEmpty()) return deliver(e);
    }
    // Only after the device events: a caller whose session was ended by an unbind can still
    // receive its connectForceOffline, and it gets this 401 on the next poll.
    if (session.isEmpty())
      throw ApiError{401, QStringLiteral("登录已失效，请重新登录"), QStringLiteral("Please sign in again")};
    const QVariantMap e =
        db.row(QStringLiteral("SELECT * FROM events WHERE scope = 'user' AND target = ? AND delivered = 0"
                              " ORDER BY id LIMIT 1"),
               {session.value("digital_id")});
    if (!e.isEmpty()) return deliver(e);
    const qint64 quota = AccountRoutes::quotaBytes(AccountRoutes::effectiveVipType(session));
    // This reply is not stored as an event, so it repeats on every poll until used_bytes drops
    // below the quota or the quota rises.
    if (session.value("used_bytes").toLongLong() >= quota)
      return QJsonObject{{"type", QStringLiteral("outOfTrafficDisconnect")}};
    return QJsonObject{{"type", QString()}};
  });
}
