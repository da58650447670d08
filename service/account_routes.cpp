/*
 * Serves the account routes of an ApiServer. install registers each handler with its method, path
 * and access level (Public or SignedIn), and the handlers share the database, the attempt limiters
 * and the mail outbox through ctx.env. A digital ID is first reserved by /api/uuid and then
 * claimed by /api/register. E-mail codes are stored per address and purpose and checked by
 * checkCode. Every sign-in ends in issueToken, and wrong passwords feed two limiters: one per
 * account and one per caller address.
 */
#include "account_routes.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include "api_server.h"
#include "attempt_limiter.h"
#include "database.h"
#include "device_routes.h"
#include "mail_outbox.h"
#include "password_hasher.h"

namespace {

// Lifetime of an e-mail code, in seconds, as checked by checkCode.
constexpr qint64 kCodeLifetime = 5 * 60;
// /api/email/code refuses a sixth code for one address made within ten minutes.
constexpr qint64 kCodeBurstWindow = 10 * 60;
constexpr qint64 kCodeBurstLimit = 5;
// 1073741824 bytes, the unit of quotas and of the GB figures in userRecord.
constexpr qint64 kGiB = 1024LL * 1024 * 1024;
// Hours added to an inviter's pending reward for each account registered with its digital ID.
constexpr int kInviteRewardHours = 24;

qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

QString normalEmail(const QString &email) { return email.trimmed().toLower(); }

void requireEmail(const QString &email) {
  // Letters, digits and ._%- before the @, then a domain whose last part has two to four letters.
  static const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9._%-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,4}$"));
  if (email.isEmpty()) refuse(400, QStringLiteral("请输入邮箱"), QStringLiteral("Please enter email"));
  if (!re.match(email).hasMatch())
    refuse(400, QStringLiteral("请输入正确格式的邮箱"), QStringLiteral("Email is invalid"));
}

void requirePassword(const QString &password) {
  // Eight to twelve characters of any kind, counted in UTF-16 units.
  static const QRegularExpression re(QStringLiteral("^.{8,12}$"));
  if (password.isEmpty()) refuse(400, QStringLiteral("请输入密码"), QStringLiteral("Enter your password"));
  if (!re.match(password).hasMatch())
    refuse(400, QStringLiteral("密码须为8~12位字符"),
           QStringLiteral("The password must have 8 to 12 characters"));
}

// Draws eight-digit IDs (10000000 to 99999999) until one belongs neither to an account nor to a
// reservation. It throws after 100 taken draws.
QString newDigitalId(Database &db) {
  for (int i = 0; i < 100; ++i) {
    const QString id = QString::number(10000000 + QRandomGenerator::system()->bounded(90000000));
    const bool taken =
        db.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM users WHERE digital_id = ?)"
                                 " + (SELECT COUNT(*) FROM reserved_ids WHERE digital_id = ?)"),
                  {id, id})
            .toInt() > 0;
    if (!taken) return id;
  }
  throw std::runtime_error("digital id space exhausted");
}

// Only the digest of the token is stored; the plain token goes to the caller in the response. The
// device id is cut to 200 characters, as everywhere it is stored.
QString issueToken(ApiContext &ctx, qint64 userId) {
  const QString token = PasswordHasher::newToken();
  ctx.env->db->exec(
      QStringLiteral("INSERT INTO tokens(digest, user_id, device_id, created_at) VALUES(?, ?, ?, ?)"),
      {PasswordHasher::tokenDigest(token), userId, ctx.deviceId().left(200), now()});
  ctx.env->db->exec(QStringLiteral("UPDATE users SET last_login_ip = ?, last_login_at = ? WHERE id = ?"),
                    {ctx.remoteIp, now(), userId});
  // Each sign-in also records the device against the account.
  DeviceRoutes::touchDevice(ctx, userId);
  return token;
}

// Refuses a caller or an account that has used up its wrong passwords, even with the right one, until the
// oldest failure leaves the window.
void requireNotLockedOut(ApiContext &ctx, const QString &accountKey) {
  // The longer of the two waits applies, in seconds; zero or less means no lock.
  const qint64 wait = qMax(ctx.env->accountFailures->waitFor(accountKey, now()),
                           ctx.env->callerFailures->waitFor(ctx.remoteIp, now()));
  if (wait <= 0) return;
  // Rounded up to whole minutes: a wait of 61 seconds is shown as 2 minutes, and one of 60 as 1.
  const qint64 minutes = (wait + 59) / 60;
  refuse(429, QStringLiteral("密码错误次数过多，请%1分钟后再试").arg(minutes),
         QStringLiteral("Too many wrong passwords. Try again in %1 minute(s).").arg(minutes));
}

// Each wrong password counts against both the account key and the caller's address.
void countWrongPassword(ApiContext &ctx, const QString &accountKey) {
  ctx.env->accountFailures->add(accountKey, now());
  ctx.env->callerFailures->add(ctx.remoteIp, now());
}

// The account name may be a digital ID or an e-mail address; only the address form is normalized
// before matching.
QVariantMap userByAccount(Database &db, const QString &account) {
  return db.row(QStringLiteral("SELECT * FROM users WHERE digital_id = ? OR email = ?"),
                {account, normalEmail(account)});
}

}  // namespace

// Level 3 and above gets 1000 GiB and level 2 gets 200 GiB. Any other level, including 0, 1 and
// negative values, gets 10 GiB.
qint64 AccountRoutes::quotaBytes(int vipType) {
  if (vipType >= 3) return 1000 * kGiB;
  if (vipType == 2) return 200 * kGiB;
  return 10 * kGiB;
}

int AccountRoutes::effectiveVipType(const QVariantMap &user) {
  const int level = user.value("vip_type").toInt();
  // A level of 2 or more whose expire_at is in the past drops to 1; levels 0 and 1 are returned as
  // stored.
  if (level >= 2 && user.value("expire_at").toLongLong() < now()) return 1;
  return level;
}

// Builds the JSON the client shows for an account. Avatar and password are always empty strings,
// and cycle and expire_date stay empty below the effective level 2.
QJsonObject AccountRoutes::userRecord(const ApiContext &ctx, const QVariantMap &u) {
  const int level = effectiveVipType(u);
  const QDate today = QDate::currentDate();
  // Traffic resets on the first day of the next month; any day in December gives the first of
  // January of the next year.
  const QDate reset = QDate(today.year(), today.month(), 1).addMonths(1);
  // Bytes to gibibytes with two decimals: 10 GiB gives "10.00", and 1.5 GiB gives "1.50".
  const auto gb = [](qint64 bytes) { return QString::number(double(bytes) / double(kGiB), 'f', 2); };
  const qint64 lastLogin = u.value("last_login_at").toLongLong();
  return {
      {"avatar", QString()},
      {"can_change_region", QStringLiteral("Yes")},
      {"cycle", level >= 2 ? u.value("cycle").toString() : QString()},
      {"device_id", u.value("device_id").toString()},
      {"digital_id", u.value("digital_id").toString()},
      {"email", u.value("email").toString()},
      {"email_updated", u.value("email_updated").toInt() != 0},
      {"expire_date", level >= 2 ? formatTime(u.value("expire_at").toLongLong()) : QString()},
      {"last_login_ip", u.value("last_login_ip").toString()},
      {"last_login_time", lastLogin > 0 ? formatTime(lastLogin) : QString()},
      {"passwd_updated", u.value("passwd_updated").toInt() != 0},
      {"password", QString()},
      {"register_ip", u.value("register_ip").toString()},
      {"share_id", u.value("digital_id").toString()},
      {"traffic_reset_date", reset.toString(Qt::ISODate)},
      {"traffic_total_gb", gb(quotaBytes(level))},
      {"traffic_usage_gb", gb(u.value("used_bytes").toLongLong())},
      {"vip_type", level},
  };
}

bool AccountRoutes::checkCode(Database &db, const QString &email, const QString &code,
                              const QStringList &purposes, bool consume) {
  // Purposes are tried in the given order, and only the newest unused code of each counts; an
  // older unused code is never consulted.
  for (const QString &purpose : purposes) {
    const QVariantMap row = db.row(QStringLiteral("SELECT id, code, created_at, attempts FROM email_codes "
                                                  "WHERE email = ? AND purpose = ? AND used = 0"
                                                  " ORDER BY id DESC LIMIT 1"),
                                   {email, purpose});
    // A code older than five minutes, or one with five wrong guesses, is skipped. Its row stays
    // unused in the table.
    if (row.isEmpty() || row.value("created_at").toLongLong() + kCodeLifetime < now() ||
        row.value("attempts").toInt() >= 5)
      continue;
    if (row.value("code").toString() == code) {
      // Without consume the code stays usable: /api/verify_code checks a code without using it up.
      if (consume) db.exec(QStringLiteral("UPDATE email_codes SET used = 1 WHERE id = ?"), {row.value("id")});
      return true;
    }
    // With several purposes, one wrong guess is charged to the newest code of each purpose that is
    // still live.
    db.exec(QStringLiteral("UPDATE email_codes SET attempts = attempts + 1 WHERE id = ?"), {row.value("id")});
  }
  return false;
}

void AccountRoutes::install(ApiServer &server) {
  using A = ApiServer;

  server.api("GET", "/api/uuid", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    // Reservations older than a day are dropped first, so their IDs can be drawn again.
    db.exec(QStringLiteral("DELETE FROM reserved_ids WHERE created_at < ?"), {now() - 24 * 3600});
    const QString id = newDigitalId(db);
    // This reservation is what /api/register later requires for the ID.
    db.exec(QStringLiteral("INSERT INTO reserved_ids(digital_id, created_at) VALUES(?, ?)"), {id, now()});
    return QJsonObject{{"digital_id", id}};
  });

  server.api("POST", "/api/register", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QString digitalId = ctx.text("digital_id", true, 32).trimmed();
    const QString password = ctx.text("password", true, 256);
    const QString email = normalEmail(ctx.text("email", true, 254));
    const QString code = ctx.text("code", true, 16).trimmed();
    const QString inviter = ctx.text("share_digital_id", false, 32).trimmed();
    requireEmail(email);
    requirePassword(password);
    if (code.isEmpty())
      refuse(400, QStringLiteral("请输入验证码"), QStringLiteral("Please enter verification code"));
    // Only an ID reserved by /api/uuid, and still present (within a day and not yet claimed), can
    // be registered.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM reserved_ids WHERE digital_id = ?"), {digitalId})
            .toInt() == 0)
      refuse(400, QStringLiteral("数字账户无效，请重新获取"),
             QStringLiteral("Invalid digital account, please get a new one"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?"), {email}).toInt() > 0)
      refuse(409, QStringLiteral("该邮箱已被使用"), QStringLiteral("This email is already in use"));
    QVariantMap inviterRow;
    if (!inviter.isEmpty()) {
      // The inviter is named by digital ID. An unknown one refuses the whole registration rather
      // than dropping the invitation.
      inviterRow = db.row(QStringLiteral("SELECT id FROM users WHERE digital_id = ?"), {inviter});
      if (inviterRow.isEmpty())
        refuse(400, QStringLiteral("邀请码无效"), QStringLiteral("Invalid invitation code"));
    }
    // The code is checked and consumed only after every other check has passed.
    if (!checkCode(db, email, code, {QStringLiteral("verify")}, true))
      refuse(400, QStringLiteral("验证码错误或已过期"),
             QStringLiteral("The verification code is wrong or has expired"));

    // The account, the end of its reservation, the inviter's credit and the seeded history are
    // written together. Any exception rolls them all back and is thrown on.
    db.transaction();
    try {
      const qint64 userId =
          db.exec(QStringLiteral("INSERT INTO users(digital_id, email, pass_hash, register_ip, device_id, "
                                 "inviter_id, created_at)"
                                 " VALUES(?, ?, ?, ?, ?, ?, ?)"),
                  {digitalId, email, PasswordHasher::hash(password), ctx.remoteIp, ctx.deviceId().left(200),
                   inviterRow.isEmpty() ? QVariant() : inviterRow.value("id"), now()});
      db.exec(QStringLiteral("DELETE FROM reserved_ids WHERE digital_id = ?"), {digitalId});
      if (!inviterRow.isEmpty())
        db.exec(QStringLiteral("UPDATE users SET invite_count = invite_count + 1,"
                               " reward_pending_hours = reward_pending_hours + ? WHERE id = ?"),
                {kInviteRewardHours, inviterRow.value("id")});
      DeviceRoutes::seedHistory(db, userId);
      db.commit();
    } catch (...) {
      db.rollback();
      throw;
    }
    ctx.setOk(QStringLiteral("注册成功"), QStringLiteral("Registration successful"));
    return QJsonObject{{"avatar", QString()},
                       {"digital_id", digitalId},
                       {"email", email},
                       {"password", QString()},
                       {"share_digital_id", inviter}};
  });

  server.api("POST", "/api/login", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const QString account = ctx.text("account", true, 254).trimmed();
    const QString password = ctx.text("password", true, 256);
    if (account.isEmpty())
      refuse(400, QStringLiteral("请输入账号或邮箱"), QStringLiteral("Please enter account/email"));
    if (password.isEmpty()) refuse(400, QStringLiteral("请输入密码"), QStringLiteral("Enter your password"));
    const QVariantMap user = userByAccount(*ctx.env->db, account);
    // One key per account however it is named (digital id or e-mail); unknown names count on their own.
    const QString accountKey = user.isEmpty() ? u'?' + account.toLower() : user.value("id").toString();
    // Checked before the password, so a locked-out caller is refused even when the password is
    // right.
    requireNotLockedOut(ctx, accountKey);
    if (user.isEmpty() || !PasswordHasher::verify(password, user.value("pass_hash").toString())) {
      countWrongPassword(ctx, accountKey);
      refuse(403, QStringLiteral("账号或密码错误"), QStringLiteral("Incorrect account or password"));
    }
    // Success clears the account's failures only; the caller address keeps its count.
    ctx.env->accountFailures->clear(accountKey);
    ctx.setOk(QStringLiteral("登录成功"), QStringLiteral("Signed in"));
    return QJsonObject{{"token", issueToken(ctx, user.value("id").toLongLong())}};
  });

  server.api("POST", "/api/auto_login", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    // Guest sign-in is offered only to clients that report platform "2".
    if (ctx.platform() != QLatin1String("2"))
      refuse(403, QStringLiteral("当前平台不支持自动登录"),
             QStringLiteral("Automatic sign-in is not available on this platform"));
    // The trimmed device id, cut to 200 characters, identifies the guest, so there is one guest
    // account per device.
    const QString device = ctx.deviceId().trimmed().left(200);
    if (device.isEmpty())
      refuse(400, QStringLiteral("无法识别设备"), QStringLiteral("The device could not be identified"));
    QVariantMap user =
        db.row(QStringLiteral("SELECT * FROM users WHERE is_guest = 1 AND device_id = ?"), {device});
    qint64 userId = user.value("id").toLongLong();
    // The first call from a device creates a guest with a fresh digital ID and no e-mail or
    // password; later calls sign in to that account.
    if (user.isEmpty()) {
      userId =
          db.exec(QStringLiteral("INSERT INTO users(digital_id, is_guest, register_ip, device_id, created_at)"
                                 " VALUES(?, 1, ?, ?, ?)"),
                  {newDigitalId(db), ctx.remoteIp, device, now()});
      DeviceRoutes::seedHistory(db, userId);
    }
    return QJsonObject{{"token", issueToken(ctx, userId)}};
  });

  server.api("GET", "/api/user", A::SignedIn,
             [](ApiContext &ctx) -> QJsonValue { return userRecord(ctx, *ctx.user); });

  server.api("POST", "/api/user/logout", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // Only the token sent with this request is removed, and the account's other sessions stay.
    ctx.env->db->exec(QStringLiteral("DELETE FROM tokens WHERE digest = ?"),
                      {PasswordHasher::tokenDigest(ctx.header("token"))});
    DeviceRoutes::setOnline(ctx, ctx.userId(), false);
    ctx.setOk(QStringLiteral("已退出登录"), QStringLiteral("Signed out"));
    return QJsonObject();
  });

  server.api("GET", "/api/email/code", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QString email = normalEmail(ctx.queryText("email", true, 254));
    const QString retrieve = ctx.queryText("is_retrieve_password", false, 8);
    // An absent flag means a registration code. Otherwise only "true" or "false" is accepted.
    if (!retrieve.isEmpty() && retrieve != QLatin1String("true") && retrieve != QLatin1String("false"))
      refuse(400, QStringLiteral("参数类型错误：is_retrieve_password"),
             QStringLiteral("Wrong type for field: is_retrieve_password"));
    requireEmail(email);
    const bool forReset = retrieve == QLatin1String("true");
    const bool known =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?"), {email}).toInt() > 0;
    // A reset code needs a registered address, and a registration code needs a free one.
    if (forReset && !known)
      refuse(404, QStringLiteral("该邮箱未注册"), QStringLiteral("This email is not registered"));
    if (!forReset && known)
      refuse(409, QStringLiteral("该邮箱已被使用"), QStringLiteral("This email is already in use"));
    const QString purpose = forReset ? QStringLiteral("retrieve") : QStringLiteral("verify");
    // A resend replaces the earlier code; only a burst of requests for one address is refused.
    const qint64 recent =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM email_codes WHERE email = ? AND created_at > ?"),
                  {email, now() - kCodeBurstWindow})
            .toLongLong();
    // Refused when five codes for this address were made in the last ten minutes, or when the
    // caller's limiter still asks for a wait.
    if (recent >= kCodeBurstLimit || ctx.env->callerCodes->waitFor(ctx.remoteIp, now()) > 0)
      refuse(429, QStringLiteral("发送过于频繁，请稍后再试"),
             QStringLiteral("Too many requests, please try again later"));
    // The caller is counted once the request passes the limits, before the code is made.
    ctx.env->callerCodes->add(ctx.remoteIp, now());
    // Earlier unused codes of the same purpose are voided, so only the newest can pass checkCode.
    db.exec(QStringLiteral("UPDATE email_codes SET used = 1 WHERE email = ? AND purpose = ? AND used = 0"),
            {email, purpose});
    const QString code = PasswordHasher::randomDigits(6);
    db.exec(QStringLiteral("INSERT INTO email_codes(email, code, purpose, created_at) VALUES(?, ?, ?, ?)"),
            {email, code, purpose, now()});
    ctx.env->outbox->send(
        email, forReset ? QStringLiteral("password reset code") : QStringLiteral("verification code"),
        QStringLiteral("code=%1 (valid 5 minutes)").arg(code));
    ctx.setOk(QStringLiteral("验证码已发送"), QStringLiteral("Verification code has been sent"));
    return QJsonObject();
  });

  server.api("POST", "/api/verify_code", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const QString email = normalEmail(ctx.text("email", true, 254));
    const QString code = ctx.text("code", true, 16).trimmed();
    requireEmail(email);
    // Either purpose passes, and nothing is consumed, so the same code must still be given to the
    // route that acts on it.
    if (!checkCode(*ctx.env->db, email, code, {QStringLiteral("retrieve"), QStringLiteral("verify")}, false))
      refuse(400, QStringLiteral("验证码错误或已过期"),
             QStringLiteral("The verification code is wrong or has expired"));
    return QJsonObject();
  });

  server.api("PUT", "/api/user/bindEmail", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QString email = normalEmail(ctx.text("email", true, 254));
    const QString code = ctx.text("code", true, 16).trimmed();
    requireEmail(email);
    // Another account with this address blocks the change; the caller's own address does not.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ? AND id <> ?"),
                  {email, ctx.userId()})
            .toInt() > 0)
      refuse(409, QStringLiteral("该邮箱已被使用"), QStringLiteral("This email is already in use"));
    // The code must be of purpose verify, which /api/email/code issues only for an address no
    // account holds.
    if (!checkCode(db, email, code, {QStringLiteral("verify")}, true))
      refuse(400, QStringLiteral("验证码错误或已过期"),
             QStringLiteral("The verification code is wrong or has expired"));
    db.exec(QStringLiteral("UPDATE users SET email = ?, email_updated = 1 WHERE id = ?"),
            {email, ctx.userId()});
    ctx.setOk(QStringLiteral("邮箱修改成功"), QStringLiteral("Email updated"));
    return QJsonObject();
  });

  server.api("PUT", "/api/password", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QString email = normalEmail(ctx.text("email", true, 254));
    const QString code = ctx.text("code", true, 16).trimmed();
    const QString password = ctx.text("password", true, 256);
    requireEmail(email);
    requirePassword(password);
    const QVariantMap user = db.row(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email});
    if (user.isEmpty())
      refuse(404, QStringLiteral("该邮箱未注册"), QStringLiteral("This email is not registered"));
    // Only a retrieve code works here, and it is consumed.
    if (!checkCode(db, email, code, {QStringLiteral("retrieve")}, true))
      refuse(400, QStringLiteral("验证码错误或已过期"),
             QStringLiteral("The verification code is wrong or has expired"));
    db.exec(QStringLiteral("UPDATE users SET pass_hash = ?, passwd_updated = 1 WHERE id = ?"),
            {PasswordHasher::hash(password), user.value("id")});
    // Whoever knew the old password loses the sessions it opened.
    db.exec(QStringLiteral("DELETE FROM tokens WHERE user_id = ?"), {user.value("id")});
    ctx.setOk(QStringLiteral("密码已更改"), QStringLiteral("Your password has been reset"));
    return QJsonObject();
  });

  server.api("PUT", "/api/user/password", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    const QString oldPassword = ctx.text("password", true, 256);
    const QString newPassword = ctx.text("new_password", true, 256);
    const QString accountKey = QString::number(ctx.userId());
    // Uses the same key as /api/login (the account id), so wrong old passwords here and wrong
    // sign-ins count together.
    requireNotLockedOut(ctx, accountKey);
    if (!PasswordHasher::verify(oldPassword, ctx.user->value("pass_hash").toString())) {
      countWrongPassword(ctx, accountKey);
      refuse(403, QStringLiteral("旧密码错误"), QStringLiteral("The old password is incorrect"));
    }
    // The format of the new password is checked only after the old one has been proved.
    requirePassword(newPassword);
    if (newPassword == oldPassword)
      refuse(400, QStringLiteral("新密码不能与旧密码相同"),
             QStringLiteral("The new password must differ from the old one"));
    // Existing sessions are kept here, unlike the reset by e-mail code.
    ctx.env->db->exec(QStringLiteral("UPDATE users SET pass_hash = ?, passwd_updated = 1 WHERE id = ?"),
                      {PasswordHasher::hash(newPassword), ctx.userId()});
    ctx.setOk(QStringLiteral("密码已更改"), QStringLiteral("Your password has been reset"));
    return QJsonObject();
  });
}
