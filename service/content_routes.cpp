/*
 * Registers the start-up, content, referral and web-page handlers on an ApiServer, and writes new
 * release rows. Each JSON handler reads its input from ApiContext, reads stored data through
 * Database (content lists kept as JSON objects per kind, the documents list, the releases table
 * and the signed-in user's row), and returns a JSON value; bad input goes to refuse with a status
 * and a message in both languages. Bilingual items are cut to one language by localizeObject
 * according to ctx.english. Stored links that start with '/' are made absolute by putting
 * env->baseUrl in front. Browser pages are built as HTML strings wrapped by pageShell.
 */
#include "content_routes.h"

#include <openssl/crypto.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "account_routes.h"
#include "api_server.h"
#include "database.h"
#include "deployment.h"
#include "device_routes.h"

namespace {

// Current time in whole seconds since the Unix epoch, the unit of every timestamp this file
// writes.
qint64 now() { return QDateTime::currentSecsSinceEpoch(); }

// Scans the "documents" content kind in stored order and returns the first object whose "name"
// matches exactly. It returns an empty object when nothing matches: the config_content endpoint
// turns that into 404, while the pages and the share rule show empty text.
QJsonObject document(Database &db, const QString &name) {
  for (const QJsonObject &d : db.content(QStringLiteral("documents")))
    if (d.value("name").toString() == name) return d;
  return {};
}

// Only the title is escaped here; the body goes into the page as raw HTML, so each caller must
// escape any request or stored text it puts into the body.
QString pageShell(const QString &title, const QString &body) {
  return QStringLiteral(
             "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title>"
             "<link rel=\"stylesheet\" href=\"/static/site.css\"></head><body>%2</body></html>")
      .arg(ApiServer::escape(title), body);
}

// Pages are counted from 1. Copying starts at item (page - 1) * limit and stops after limit items
// or at the end of the list. For example, page 3 with limit 10 gives items 20 to 29, and a page
// past the end gives an empty array. The start is computed in qsizetype, so a large page number is
// not multiplied in int.
QJsonArray pageOf(const QList<QJsonObject> &items, int page, int limit, bool english) {
  QJsonArray out;
  for (qsizetype i = qsizetype(page - 1) * limit; i < items.size() && out.size() < limit; ++i)
    out.append(localizeObject(items[i], english));
  return out;
}

}  // namespace

// Stores a release whose package_url is the relative "/download", which the latest-version
// endpoint turns into baseUrl + "/download". forced is written as 1 and not forced as 2, the same
// value seed uses when a release has no force_update. created_at is the current time.
void ContentRoutes::publishRelease(Database &db, int versionId, const QString &versionNo, bool forced,
                                   const QString &descriptionZh, const QString &descriptionEn) {
  db.exec(QStringLiteral(
              "INSERT INTO releases(version_id, version_no, force_update, description_zh, description_en,"
              " package_url, created_at) VALUES(?, ?, ?, ?, ?, '/download', ?)"),
          {versionId, versionNo, forced ? 1 : 2, descriptionZh, descriptionEn, now()});
}

void ContentRoutes::install(ApiServer &server) {
  using A = ApiServer;

  // Returns the server's current time as ISO 8601 text; the request itself needs no input.
  server.api("GET", "/api/ping", A::Public, [](ApiContext &) -> QJsonValue {
    return QJsonObject{{"time", QDateTime::currentDateTime().toString(Qt::ISODate)}};
  });

  // A list with a single entry, the configured base address.
  server.api("GET", "/api/config/api_list", A::Public, [](ApiContext &ctx) -> QJsonValue {
    return QJsonObject{{"list", QJsonArray{ctx.env->baseUrl}}};
  });

  // The country comes from the environment configuration and is the same for every caller; only
  // the ip is the caller's own address as the server sees it.
  server.api("GET", "/api/ip_info", A::Public, [](ApiContext &ctx) -> QJsonValue {
    return QJsonObject{{"country", ctx.env->ipCountry}, {"ip", ctx.remoteIp}};
  });

  server.api("POST", "/api/api_log", A::Public, [](ApiContext &ctx) -> QJsonValue {
    // The token has to match the deployment token before anything is stored.
    const QByteArray token = ctx.text("api_token", true, 64).toUtf8();
    const QByteArray expected(deployment::kApiToken);
    // The lengths are compared first because CRYPTO_memcmp compares a given number of bytes;
    // without that check, a shorter token would be read past its end. CRYPTO_memcmp takes the same
    // time wherever the bytes differ.
    if (token.size() != expected.size() ||
        CRYPTO_memcmp(token.constData(), expected.constData(), size_t(token.size())) != 0)
      refuse(403, QStringLiteral("无效的上报凭证"), QStringLiteral("Invalid report token"));
    // At most 50 entries, each a string of at most 500 characters; any other shape is refused with
    // 400 and nothing is written.
    const QJsonArray apis = ctx.array("apis");
    if (apis.size() > 50)
      refuse(400, QStringLiteral("参数过长：apis"), QStringLiteral("Field too long: apis"));
    for (const auto &a : apis)
      if (!a.isString() || a.toString().size() > 500)
        refuse(400, QStringLiteral("参数类型错误：apis"), QStringLiteral("Wrong type for field: apis"));
    const QString userIp = ctx.text("user_ip", false, 64);
    // The whole list goes into one column as compact JSON text, together with the server time and
    // the optional user_ip field.
    ctx.env->db->exec(QStringLiteral("INSERT INTO api_failures(at, apis, user_ip) VALUES(?, ?, ?)"),
                      {now(), QString::fromUtf8(QJsonDocument(apis).toJson(QJsonDocument::Compact)), userIp});
    return QJsonObject();
  });

  // Every call adds a new row, with no check for repeats. Each field is cut to a fixed length (the
  // platform to 16 characters, the others to 200), so long headers cannot grow the rows.
  server.api("POST", "/api/app_report", A::Public, [](ApiContext &ctx) -> QJsonValue {
    ctx.env->db->exec(
        QStringLiteral("INSERT INTO installs(at, device_id, platform, model, version) VALUES(?, ?, ?, ?, ?)"),
        {now(), ctx.deviceId().left(200), ctx.platform().left(16), ctx.model().left(200),
         ctx.version().left(200)});
    return QJsonObject();
  });

  // Every link is built from baseUrl. The device limit comes from DeviceRoutes::kMaxDevices, so
  // the client shows the same number the device code enforces.
  server.api("GET", "/api/config", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const QString base = ctx.env->baseUrl;
    return QJsonObject{{"ip_check_url", base + QStringLiteral("/ip-check")},
                       {"max_device_num", DeviceRoutes::kMaxDevices},
                       {"member_service_url", base + QStringLiteral("/member")},
                       {"online_service_url", base + QStringLiteral("/support")},
                       {"privacy_policy_url", base + QStringLiteral("/privacy")},
                       {"service_terms_url", base + QStringLiteral("/terms")}};
  });

  // Returns only the IP check page address, the same one given as ip_check_url in /api/config.
  server.api("GET", "/api/sys/config", A::Public, [](ApiContext &ctx) -> QJsonValue {
    return QJsonObject{{"url", ctx.env->baseUrl + QStringLiteral("/ip-check")}};
  });

  // The highest version_id wins, and rows with the same version_id are ordered by newest id. So a
  // release published again under the same version_id replaces the older row. With no release rows
  // the answer is an empty object.
  server.api("GET", "/api/app_version/latest", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const QVariantMap r =
        ctx.env->db->row(QStringLiteral("SELECT * FROM releases ORDER BY version_id DESC, id DESC LIMIT 1"));
    if (r.isEmpty()) return QJsonObject();
    QString url = r.value("package_url").toString();
    // A relative address such as "/download" becomes baseUrl + "/download"; an absolute address is
    // kept unchanged.
    if (url.startsWith(u'/')) url = ctx.env->baseUrl + url;
    return QJsonObject{
        {"description", ctx.tr(r.value("description_zh").toString(), r.value("description_en").toString())},
        {"force_update", r.value("force_update").toInt()},
        {"package_url", url},
        {"version_id", r.value("version_id").toInt()},
        {"version_no", r.value("version_no").toString()}};
  });

  // One article endpoint, three selections: a handbook category, the price questions, or the announcements.
  server.api("GET", "/api/article", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const auto [page, limit] = ctx.paging();
    // -1 means no category filter, since any category id sent is compared only when it is 0 or
    // more.
    const qint64 catId = ctx.queryInteger("cat_id", false, -1);
    // The price filter applies only when the value is exactly "1"; any other value shows every
    // article.
    const QString price = ctx.queryText("is_show_price", false, 4);
    // The type is compared as the decimal text of each article's integer type. For example, type=3
    // keeps only type 3, and type=4 keeps types 4 and 2.
    const QString type = ctx.queryText("type", false, 4);
    QList<QJsonObject> selected;
    for (const QJsonObject &a : ctx.env->db->content(QStringLiteral("articles"))) {
      if (catId >= 0 && a.value("cat_id").toInteger() != catId) continue;
      if (price == QLatin1String("1") && a.value("is_show_price").toInt() != 1) continue;
      // Announcements are type 2; some clients count them with type 4, which names the same list.
      if (!type.isEmpty() && QString::number(a.value("type").toInt()) != type &&
          !(type == QLatin1String("4") && a.value("type").toInt() == 2))
        continue;
      selected.append(a);
    }
    QJsonArray list;
    // Paging happens after filtering. total counts every selected article, while list holds only
    // the current page, localized and cut down to five fields.
    for (const auto &v : pageOf(selected, page, limit, ctx.english)) {
      const QJsonObject a = v.toObject();
      list.append(QJsonObject{{"cat_id", a.value("cat_id")},
                              {"content", a.value("content")},
                              {"create_time", a.value("create_time")},
                              {"id", a.value("id")},
                              {"title", a.value("title")}});
    }
    return QJsonObject{{"list", list}, {"total", selected.size()}};
  });

  server.api("GET", "/api/article/category", A::Public, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray list;
    // Each category is localized first, then cut down to its id and name.
    for (const QJsonObject &c : ctx.env->db->content(QStringLiteral("article_categories"))) {
      const QJsonObject l = localizeObject(c, ctx.english);
      list.append(QJsonObject{{"id", l.value("id")}, {"name", l.value("name")}});
    }
    return QJsonObject{{"list", list}};
  });

  server.api("GET", "/api/community", A::Public, [](ApiContext &ctx) -> QJsonValue {
    // Only the first community record is used; with none, the answer is an empty object.
    const auto all = ctx.env->db->content(QStringLiteral("community"));
    QJsonObject record = all.isEmpty() ? QJsonObject() : localizeObject(all.first(), ctx.english);
    // Every string field starting with '/' becomes absolute. For example, "/static/qr.png" becomes
    // baseUrl + "/static/qr.png". Strings that do not start with '/' are kept unchanged.
    for (auto it = record.begin(); it != record.end(); ++it)
      if (it.value().isString() && it.value().toString().startsWith(u'/'))
        it.value() = ctx.env->baseUrl + it.value().toString();
    return record;
  });

  server.api("GET", "/api/ad/type", A::Public, [](ApiContext &ctx) -> QJsonValue {
    QJsonArray list;
    // The same shape as the article categories: localized, then reduced to id and name.
    for (const QJsonObject &c : ctx.env->db->content(QStringLiteral("ad_types"))) {
      const QJsonObject l = localizeObject(c, ctx.english);
      list.append(QJsonObject{{"id", l.value("id")}, {"name", l.value("name")}});
    }
    return QJsonObject{{"list", list}};
  });

  server.api("GET", "/api/ad", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const auto [page, limit] = ctx.paging();
    // 0, the default, means every ad type.
    const qint64 typeId = ctx.queryInteger("type_id", false, 0);
    QList<QJsonObject> selected;
    for (const QJsonObject &a : ctx.env->db->content(QStringLiteral("ads")))
      if (typeId == 0 || a.value("type_id").toInteger() == typeId) selected.append(a);
    QJsonArray list;
    // Links are made absolute only for the ads on the current page, after paging and localization.
    for (const auto &v : pageOf(selected, page, limit, ctx.english)) {
      QJsonObject a = v.toObject();
      if (a.value("icon").toString().startsWith(u'/'))
        a.insert("icon", ctx.env->baseUrl + a.value("icon").toString());
      if (a.value("click_url").toString().startsWith(u'/'))
        a.insert("click_url", ctx.env->baseUrl + a.value("click_url").toString());
      list.append(QJsonObject{{"click_url", a.value("click_url")},
                              {"desc", a.value("desc")},
                              {"icon", a.value("icon")},
                              {"id", a.value("id")},
                              {"name", a.value("name")},
                              {"type_id", a.value("type_id")}});
    }
    return QJsonObject{{"total", selected.size()}, {"list", list}};
  });

  server.api("GET", "/api/config_content", A::Public, [](ApiContext &ctx) -> QJsonValue {
    // The name is matched exactly against the documents list. An unknown name gets 404, and
    // localizeObject chooses which language's content is returned.
    const QJsonObject d = document(*ctx.env->db, ctx.queryText("name", true, 64));
    if (d.isEmpty()) refuse(404, QStringLiteral("文档不存在"), QStringLiteral("No such document"));
    return QJsonObject{{"content", localizeObject(d, ctx.english).value("content")}};
  });

  server.api("GET", "/api/user_share/total", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // Both numbers come from the signed-in user's row; a missing value reads as 0.
    return QJsonObject{{"reward_time", ctx.user->value("reward_received_hours").toInt()},
                       {"user_count", ctx.user->value("invite_count").toInt()}};
  });

  server.api("GET", "/api/user_share/reward_rule", A::Public, [](ApiContext &ctx) -> QJsonValue {
    // If no "share_rule" document exists, the rule is an empty string, not an error.
    const QJsonObject d = localizeObject(document(*ctx.env->db, QStringLiteral("share_rule")), ctx.english);
    return QJsonObject{{"rule", d.value("content").toString()}};
  });

  server.api("GET", "/api/config/share_link", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    // The invite link carries the user's digital_id as the invite parameter on the site's home
    // page.
    return QJsonObject{
        {"url", ctx.env->baseUrl + QStringLiteral("/?invite=") + ctx.user->value("digital_id").toString()}};
  });

  server.api("POST", "/api/user_share/receive", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const QVariantMap &u = *ctx.user;
    const int hours = u.value("reward_pending_hours").toInt();
    // Zero or negative pending hours are refused, so the update below only runs for a positive
    // amount.
    if (hours <= 0) refuse(400, QStringLiteral("暂无可领取的奖励"), QStringLiteral("No reward to receive"));
    const int level = AccountRoutes::effectiveVipType(u);
    // A member of level 2 or above whose time has not yet run out gets the hours added after the
    // current expiry; anyone else starts from now. For example, level 2 expiring in 10 hours with
    // 24 hours pending ends up 34 hours from now. qMax also starts an already-expired level-2
    // account from now.
    const qint64 from = level >= 2 ? qMax(now(), u.value("expire_at").toLongLong()) : now();
    // The WHERE clause also requires reward_pending_hours to still equal the amount read. If a
    // second receive has already moved the hours, this update matches no row and grants nothing.
    // The level is raised to at least 2 and never lowered.
    db.exec(
        QStringLiteral(
            "UPDATE users SET reward_pending_hours = 0, reward_received_hours = reward_received_hours + ?,"
            " vip_type = ?, expire_at = ? WHERE id = ? AND reward_pending_hours = ?"),
        {hours, qMax(level, 2), from + qint64(hours) * 3600, ctx.userId(), hours});
    ctx.setOk(QStringLiteral("领取成功"), QStringLiteral("Receive successfully"));
    return QJsonObject();
  });

  // Plain pages for browsers.
  server.page("GET", "/ip", [](ApiContext &ctx) { return ApiServer::text(ctx.remoteIp.toUtf8()); });

  // The caller's address is escaped before it goes into the page, as pageShell requires for body
  // text.
  server.page("GET", "/ip-check", [](ApiContext &ctx) {
    return ApiServer::html(pageShell(
        QStringLiteral("IP"), QStringLiteral("<main class=\"card\"><h1>你的 IP 地址 · Your IP address</h1>"
                                             "<p class=\"amount\">%1</p></main>")
                                  .arg(ApiServer::escape(ctx.remoteIp))));
  });

  // Lists every stored plan on the home page. Type 1 is shown as VIP and any other type as SVIP;
  // the prices are printed as integers.
  server.page("GET", "/", [](ApiContext &ctx) {
    Database &db = *ctx.env->db;
    QString plans;
    for (const QJsonObject &p : db.content(QStringLiteral("plans")))
      plans += QStringLiteral("<li>%1 · %2 · <b>$%3</b> <s>$%4</s></li>")
                   .arg(p.value("type").toInt() == 1 ? QStringLiteral("VIP") : QStringLiteral("SVIP"),
                        ApiServer::escape(p.value("cycle").toString()))
                   .arg(p.value("discount_price").toInt())
                   .arg(p.value("original_price").toInt());
    // The plan list goes in as raw HTML. It holds only escaped cycle text, two fixed labels and
    // integers.
    const QString body =
        QStringLiteral(
            "<header class=\"hero\"><h1>Brevane加速器 · Brevane VPN</h1>"
            "<p>一键连接全球高速节点，保护你的隐私。<br>One click to fast nodes around the world, with your "
            "privacy protected.</p>"
            "</header><main class=\"card\"><h2>会员套餐 · Plans</h2><ul>%1</ul>"
            "<h2>文档 · Documents</h2><p><a href=\"/terms\">服务条款 · Terms of Service</a> · "
            "<a href=\"/privacy\">隐私政策 · Privacy Policy</a> · <a href=\"/member\">会员服务协议 · Member "
            "Service Agreement</a></p>"
            "<p><a href=\"/download\">下载客户端 · Download</a></p></main>")
            .arg(plans);
    return ApiServer::html(pageShell(QStringLiteral("Brevane VPN"), body));
  });

  // Builds a page handler for one named document. The title is escaped, but content_zh and
  // content_en are put in as stored HTML, one after the other with a rule between them. A missing
  // document gives a page with empty content.
  const auto docPage = [](const QString &name, const QString &title) {
    return [name, title](ApiContext &ctx) {
      const QJsonObject d = document(*ctx.env->db, name);
      return ApiServer::html(
          pageShell(title, QStringLiteral("<main class=\"card\"><h1>%1</h1>%2<hr>%3</main>")
                               .arg(ApiServer::escape(title), d.value("content_zh").toString(),
                                    d.value("content_en").toString())));
    };
  };
  // The three legal pages each read their own document from the documents list on every request.
  server.page(
      "GET", "/terms",
      docPage(QStringLiteral("service_terms_content"), QStringLiteral("服务条款 · Terms of Service")));
  server.page("GET", "/privacy",
              docPage(QStringLiteral("privacy_policy_content"), QStringLiteral("隐私政策 · Privacy Policy")));
  server.page("GET", "/member",
              docPage(QStringLiteral("member_service_content"),
                      QStringLiteral("会员服务协议 · Member Service Agreement")));
  // Fixed text only; nothing is read from the request or the database.
  server.page("GET", "/support", [](ApiContext &) {
    return ApiServer::html(pageShell(
        QStringLiteral("Support"),
        QStringLiteral(
            "<main class=\"card\"><h1>在线客服 · Online support</h1>"
            "<p>请在客户端的“帮助”页面提交工单，我们通常在3分钟内回复。<br>"
            "Open a ticket from the app's Help page; we usually reply within 3 minutes.</p></main>")));
  });
  // Fixed text only. The ids on the spans are for the stylesheet or scripts to find; they hold no
  // links.
  server.page("GET", "/community", [](ApiContext &) {
    return ApiServer::html(pageShell(
        QStringLiteral("Community"),
        QStringLiteral(
            "<main class=\"card\"><h1>我们的社群 · Our community</h1>"
            "<p id=\"youtube\">YouTube · <span id=\"x\">X</span> · <span id=\"telegram\">Telegram</span>"
            " · <span id=\"instagram\">Instagram</span></p>"
            "<p>本地演示服务不链接外部网站。<br>The local demo service links to no outside "
            "site.</p></main>")));
  });
  // Uses the same ordering as /api/app_version/latest, so the page names the same version. With no
  // release rows the version text is empty.
  server.page("GET", "/download", [](ApiContext &ctx) {
    const QVariantMap r =
        ctx.env->db->row(QStringLiteral("SELECT * FROM releases ORDER BY version_id DESC, id DESC LIMIT 1"));
    return ApiServer::html(pageShell(
        QStringLiteral("Download"),
        QStringLiteral(
            "<main class=\"card\"><h1>下载 · Download</h1><p>%1</p>"
            "<p>本地演示服务不提供安装包。<br>The local demo service offers no installer.</p></main>")
            .arg(ApiServer::escape(r.value("version_no").toString()))));
  });

  server.page("GET", "/static/*", [](ApiContext &ctx) -> QHttpServerResponse {
    // Allows only lowercase letters and underscores followed by one svg, png or css extension. No
    // slash or second dot can pass, so a name like "../x.css" is rejected and the lookup stays
    // inside the ":/static/" resource folder.
    static const QRegularExpression re(QStringLiteral("^[a-z_]+\\.(svg|png|css)$"));
    const QString name = ctx.path.mid(QStringLiteral("/static/").size());
    QFile f(QStringLiteral(":/static/") + name);
    // Because of the short-circuit, the file is opened only when the name matches. A bad name and
    // a missing file both get the same 404.
    if (!re.match(name).hasMatch() || !f.open(QIODevice::ReadOnly))
      return ApiServer::text("not found\n", "text/plain; charset=utf-8", 404);
    static const QHash<QString, QByteArray> mime{
        {"svg", "image/svg+xml"}, {"png", "image/png"}, {"css", "text/css; charset=utf-8"}};
    // The content type is chosen by the text after the last dot, which the pattern limits to the
    // three keys in the table.
    return ApiServer::text(f.readAll(), mime.value(name.section(u'.', -1)));
  });
}
