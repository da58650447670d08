#include "ticket_routes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include "api_server.h"
#include "database.h"
#include "multipart_form.h"
#include "password_hasher.h"

namespace {

// Whole seconds since the epoch; used for created_at and for the rolling 24-hour window of log
// uploads.
qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// Exactly 32 lowercase hex digits, a dot and one of four extensions: the shape of names the upload
// route makes (16 random bytes as hex, plus imageKind). It cannot contain a slash or "..", so a
// matching name stays inside uploadDir.
const QRegularExpression &storedName() {
  static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}\\.(png|jpg|gif|webp)$"));
  return re;
}

// Attachments must name pictures this service stored; anything else is refused rather than repeated to
// support.
QJsonArray checkedAttachments(const ApiContext &ctx) {
  // A missing attachment field gives an empty array, which passes the checks and yields no
  // attachments.
  const QJsonArray in = ctx.array("attachment", false);
  if (in.size() > 5)
    refuse(400, QStringLiteral("最多可附加5张图片"), QStringLiteral("At most 5 pictures can be attached"));
  QJsonArray out;
  for (const auto &v : in) {
    if (!v.isObject())
      refuse(400, QStringLiteral("参数类型错误：attachment"),
             QStringLiteral("Wrong type for field: attachment"));
    const QJsonObject a = v.toObject();
    // file_name may be absent; if present it must be a string. url is required.
    if (!a.value("url").isString() ||
        !(a.value("file_name").isString() || a.value("file_name").isUndefined()))
      refuse(400, QStringLiteral("参数类型错误：attachment"),
             QStringLiteral("Wrong type for field: attachment"));
    const QString url = a.value("url").toString();
    const QString name = url.section(u'/', -1);
    // The file must really exist in uploadDir, not just look like a stored name.
    if (!url.contains(QLatin1String("/uploads/")) || !storedName().match(name).hasMatch() ||
        !QFile::exists(QDir(ctx.env->uploadDir).filePath(name)))
      refuse(400, QStringLiteral("附件无效"), QStringLiteral("Invalid attachment"));
    // The URL is rebuilt from baseUrl, so whatever host the client sent is not stored. An absent
    // file_name becomes empty text, and any name is cut to 200 characters.
    out.append(QJsonObject{{"file_name", a.value("file_name").toString().left(200)},
                           {"url", ctx.env->baseUrl + QStringLiteral("/uploads/") + name}});
  }
  return out;
}

QString checkedContent(const ApiContext &ctx, const QJsonArray &attachments) {
  // Trimmed, so whitespace-only text counts as empty. That is allowed only when at least one
  // attachment was given.
  const QString content = ctx.text("content", false, 2000).trimmed();
  if (content.isEmpty() && attachments.isEmpty())
    refuse(400, QStringLiteral("请输入内容"), QStringLiteral("Please enter a message"));
  return content;
}

MultipartPart filePart(const ApiContext &ctx) {
  // The whole raw body is checked before multipart parsing, with 64 KiB allowed beyond the file
  // limit for boundaries and part headers. A body of 10 MiB + 65 KiB is refused here; a file of 10
  // MiB + 1 byte passes this check and is refused below.
  if (ctx.rawBody.size() > TicketRoutes::kMaxUploadBytes + 64 * 1024)
    refuse(413, QStringLiteral("文件不能超过10MB"), QStringLiteral("The file must not exceed 10 MB"));
  const auto part = MultipartForm::findPart(ctx.headers.value(QStringLiteral("content-type")), ctx.rawBody,
                                            QStringLiteral("file"));
  if (!part)
    refuse(400, QStringLiteral("请选择要上传的文件"), QStringLiteral("Please choose a file to upload"));
  if (part->data.isEmpty()) refuse(400, QStringLiteral("文件为空"), QStringLiteral("The file is empty"));
  if (part->data.size() > TicketRoutes::kMaxUploadBytes)
    refuse(413, QStringLiteral("文件不能超过10MB"), QStringLiteral("The file must not exceed 10 MB"));
  return *part;
}

void saveFile(const QString &path, const QByteArray &data) {
  // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed or
  // short write leaves nothing at path and raises runtime_error.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
    throw std::runtime_error("cannot store upload");
}

}  // namespace

QString TicketRoutes::imageKind(const QByteArray &d) {
  // Kind comes from fixed leading byte signatures, not from the file name or the declared content
  // type.
  if (d.startsWith(QByteArray::fromHex("89504e470d0a1a0a"))) return QStringLiteral("png");
  if (d.startsWith(QByteArray::fromHex("ffd8ff"))) return QStringLiteral("jpg");
  if (d.startsWith("GIF87a") || d.startsWith("GIF89a")) return QStringLiteral("gif");
  // WebP needs at least 12 bytes: "RIFF" at the start and "WEBP" at bytes 8 to 11.
  if (d.size() >= 12 && d.startsWith("RIFF") && d.mid(8, 4) == "WEBP") return QStringLiteral("webp");
  return {};
}

bool TicketRoutes::answer(Database &db, qint64 ticketId, const QString &text,
                          const QStringList &pictureUrls) {
  // Checks only that the ticket exists; unlike the user routes, ownership is not checked.
  if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE id = ?"), {ticketId}).toInt() == 0)
    return false;
  QJsonArray attachments;
  // Addresses are stored as given, without the checks of checkedAttachments. The file name shown
  // is the last path segment.
  for (const QString &url : pictureUrls)
    attachments.append(QJsonObject{{"file_name", url.section(u'/', -1)}, {"url", url}});
  db.exec(
      QStringLiteral("INSERT INTO ticket_messages(ticket_id, sender, content, attachments, created_at) "
                     "VALUES(?, 2, ?, ?, ?)"),
      {ticketId, text, QString::fromUtf8(QJsonDocument(attachments).toJson(QJsonDocument::Compact)), now()});
  // Marks the ticket unread for its owner and sets status 2. This runs after the message insert,
  // outside a transaction.
  db.exec(QStringLiteral("UPDATE tickets SET unread = 1, status = 2 WHERE id = ?"), {ticketId});
  return true;
}

void TicketRoutes::install(ApiServer &server) {
  using A = ApiServer;

  server.api("GET", "/api/ticket", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const auto [page, limit] = ctx.paging();
    // Counts all of the user's tickets, independent of the page, so the client can work out how
    // many pages there are.
    const qint64 total =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE user_id = ?"), {ctx.userId()})
            .toLongLong();
    QJsonArray list;
    for (const auto &t : db.rows(
             QStringLiteral(
                 "SELECT t.*, (SELECT content FROM ticket_messages m WHERE m.ticket_id = t.id ORDER BY m.id "
                 "LIMIT 1)"
                 " AS first_content FROM tickets t WHERE t.user_id = ? ORDER BY t.id DESC LIMIT ? OFFSET ?"),
             {ctx.userId(), limit, qint64(page - 1) * limit}))
      list.append(
          QJsonObject{{"content", t.value("first_content").toString()},
                      {"create_time", formatTime(t.value("created_at").toLongLong())},
                      {"digital_id", ctx.user->value("digital_id").toString()},
                      {"email", t.value("email").toString()},
                      {"id", t.value("id").toLongLong()},
                      {"is_read", t.value("unread").toInt()},
                      {"status", t.value("status").toInt()},
                      {"theme_name", ctx.tr(QStringLiteral("使用问题"), QStringLiteral("Using the app"))}});
    return QJsonObject{{"list", list}, {"total", total}};
  });

  server.api("GET", "/api/ticket/*", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    bool ok = false;
    // The id is the last path segment. A non-numeric one leaves ok false and an empty map, so it
    // is answered with the same 404 as a ticket that is missing or belongs to someone else.
    const qint64 id = ctx.path.section(u'/', -1).toLongLong(&ok);
    const QVariantMap ticket =
        ok ? db.row(QStringLiteral("SELECT * FROM tickets WHERE id = ? AND user_id = ?"), {id, ctx.userId()})
           : QVariantMap();
    if (ticket.isEmpty()) refuse(404, QStringLiteral("工单不存在"), QStringLiteral("No such ticket"));
    // Opening a ticket clears its unread mark before the history is read.
    db.exec(QStringLiteral("UPDATE tickets SET unread = 0 WHERE id = ?"), {id});
    QJsonArray history;
    for (const auto &m :
         db.rows(QStringLiteral("SELECT * FROM ticket_messages WHERE ticket_id = ? ORDER BY id"), {id}))
      history.append(QJsonObject{
          {"attachment", QJsonDocument::fromJson(m.value("attachments").toString().toUtf8()).array()},
          {"content", m.value("content").toString()},
          {"create_time", formatTime(m.value("created_at").toLongLong())},
          {"from", m.value("sender").toInt()},
          {"id", m.value("id").toLongLong()}});
    return QJsonObject{{"history", history}, {"id", id}, {"status", ticket.value("status").toInt()}};
  });

  server.api("POST", "/api/ticket", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    // A missing theme_id defaults to 1.
    const qint64 theme = ctx.body.contains("theme_id") ? ctx.integer("theme_id") : 1;
    // The e-mail is optional; an absent one is stored as empty text, never as NULL.
    QString email = ctx.text("email", false, 254).trimmed();
    if (email.isNull()) email = QLatin1String("");
    // All checks run before the transaction, so a refusal writes nothing.
    const QJsonArray attachments = checkedAttachments(ctx);
    const QString content = checkedContent(ctx, attachments);
    db.transaction();
    qint64 id = 0;
    try {
      // The value exec returns is used as the new ticket's id for the first message. The ticket
      // and its message are committed together, or both are rolled back on any exception, which is
      // then rethrown.
      id = db.exec(
          QStringLiteral("INSERT INTO tickets(user_id, email, theme_id, created_at) VALUES(?, ?, ?, ?)"),
          {ctx.userId(), email, theme, now()});
      db.exec(
          QStringLiteral("INSERT INTO ticket_messages(ticket_id, sender, content, attachments, created_at) "
                         "VALUES(?, 1, ?, ?, ?)"),
          {id, content, QString::fromUtf8(QJsonDocument(attachments).toJson(QJsonDocument::Compact)), now()});
      db.commit();
    } catch (...) {
      db.rollback();
      throw;
    }
    ctx.setOk(QStringLiteral("提交成功"), QStringLiteral("Submitted"));
    return QJsonObject{{"id", id}};
  });

  server.api("POST", "/api/ticket/reply", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const qint64 tid = ctx.integer("tid");
    // The ticket must belong to the signed-in user; otherwise it is treated as missing.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE id = ? AND user_id = ?"),
                  {tid, ctx.userId()})
            .toInt() == 0)
      refuse(404, QStringLiteral("工单不存在"), QStringLiteral("No such ticket"));
    const QJsonArray attachments = checkedAttachments(ctx);
    const QString content = checkedContent(ctx, attachments);
    db.exec(
        QStringLiteral("INSERT INTO ticket_messages(ticket_id, sender, content, attachments, created_at) "
                       "VALUES(?, 1, ?, ?, ?)"),
        {tid, content, QString::fromUtf8(QJsonDocument(attachments).toJson(QJsonDocument::Compact)), now()});
    // A user reply sets status 1 and leaves the unread mark unchanged.
    db.exec(QStringLiteral("UPDATE tickets SET status = 1 WHERE id = ?"), {tid});
    return QJsonObject();
  });

  server.api("GET", "/api/ticket/unread", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    return QJsonObject{
        {"num", ctx.env->db
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM tickets WHERE user_id = ? AND unread = 1"),
                             {ctx.userId()})
                    .toInt()}};
  });

  server.api(
      "POST", "/api/upload", A::SignedIn,
      [](ApiContext &ctx) -> QJsonValue {
        // This route and the log route are registered with RawBody, because filePart reads
        // ctx.rawBody.
        const MultipartPart part = filePart(ctx);
        const QString kind = imageKind(part.data);
        if (kind.isEmpty())
          refuse(415, QStringLiteral("仅支持 PNG、JPEG、GIF、WebP 图片"),
                 QStringLiteral("Only PNG, JPEG, GIF and WebP pictures are accepted"));
        const QString name = QString::fromLatin1(PasswordHasher::randomBytes(16).toHex()) + u'.' + kind;
        // Creates the upload folder on first use.
        QDir().mkpath(ctx.env->uploadDir);
        saveFile(QDir(ctx.env->uploadDir).filePath(name), part.data);
        return QJsonObject{{"urls", QJsonArray{ctx.env->baseUrl + QStringLiteral("/uploads/") + name}}};
      },
      A::RawBody);

  server.api(
      "POST", "/api/app_log/upload", A::SignedIn,
      [](ApiContext &ctx) -> QJsonValue {
        Database &db = *ctx.env->db;
        // A rolling window: uploads in the last 24 hours, not since midnight. Rows whose file was
        // already deleted still count.
        const qint64 lastDay =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM app_logs WHERE user_id = ? AND at > ?"),
                      {ctx.userId(), now() - 24 * 3600})
                .toLongLong();
        // The daily limit is checked before the body is parsed or written.
        if (lastDay >= kLogUploadsPerDay)
          refuse(429, QStringLiteral("日志上传过于频繁，请明天再试"),
                 QStringLiteral("Too many log uploads; try again tomorrow"));
        const MultipartPart part = filePart(ctx);
        // Any content is accepted for a log; only the size checks of filePart apply.
        const QString name =
            QString::fromLatin1(PasswordHasher::randomBytes(16).toHex()) + QStringLiteral(".log");
        QDir().mkpath(ctx.env->logDir);
        saveFile(QDir(ctx.env->logDir).filePath(name), part.data);
        ctx.env->db->exec(QStringLiteral("INSERT INTO app_logs(at, user_id, file, size) VALUES(?, ?, ?, ?)"),
                          {now(), ctx.userId(), name, part.data.size()});
        // Only the newest logs of a user are kept, so one account cannot fill the disk.
        const QList<QVariantMap> old =
            db.rows(QStringLiteral("SELECT id, file FROM app_logs WHERE user_id = ? AND file <> ''"
                                   " ORDER BY id DESC LIMIT -1 OFFSET ?"),
                    {ctx.userId(), kLogsKeptPerUser});
        for (const QVariantMap &row : old) {
          QFile::remove(QDir(ctx.env->logDir).filePath(row.value("file").toString()));
          // The row stays, so the day's count still sees the upload.
          db.exec(QStringLiteral("UPDATE app_logs SET file = '' WHERE id = ?"), {row.value("id")});
        }
        ctx.setOk(QStringLiteral("上传成功"), QStringLiteral("Upload successful"));
        return QJsonObject();
      },
      A::RawBody);

  // Stored pictures, by the random names handed out above; no other file of the data folder is reachable.
  server.page("GET", "/uploads/*", [](ApiContext &ctx) -> QHttpServerResponse {
    // Everything after "/uploads/", so a name with further slashes fails the check below.
    const QString name = ctx.path.mid(QStringLiteral("/uploads/").size());
    if (!storedName().match(name).hasMatch())
      return ApiServer::text("not found\n", "text/plain; charset=utf-8", 404);
    QFile f(QDir(ctx.env->uploadDir).filePath(name));
    // A valid-looking name with no file behind it gets the same 404 as a bad name.
    if (!f.open(QIODevice::ReadOnly)) return ApiServer::text("not found\n", "text/plain; charset=utf-8", 404);
    static const QHash<QString, QByteArray> mime{
        {"png", "image/png"}, {"jpg", "image/jpeg"}, {"gif", "image/gif"}, {"webp", "image/webp"}};
    // The regex guarantees the extension is one of the four keys, so a MIME type is always found.
    QHttpServerResponse response = ApiServer::text(f.readAll(), mime.value(name.section(u'.', -1)));
    // A stored file is served as the picture type its name says, never as whatever a browser guesses.
    response.setHeader("X-Content-Type-Options", "nosniff");
    return response;
  });
}
