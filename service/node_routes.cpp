#include "node_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "account_routes.h"
#include "api_server.h"
#include "database.h"
#include "node_pool.h"

// Reads the node from the "nodes" content collection; an unknown id gives an empty object, which
// every caller treats as "no such node".
QJsonObject NodeRoutes::nodeById(Database &db, qint64 id) {
  return db.contentItem(QStringLiteral("nodes"), id);
}

// Scans every country in order and returns the first whose code matches ignoring case, so "us"
// finds "US"; an empty object when none matches.
QJsonObject NodeRoutes::countryByCode(Database &db, const QString &code) {
  for (const QJsonObject &c : db.content(QStringLiteral("countries")))
    if (c.value("code").toString().compare(code, Qt::CaseInsensitive) == 0) return c;
  return {};
}

void NodeRoutes::install(ApiServer &server) {
  using A = ApiServer;

  // A region's catalogue leaves out the region's own country: nobody tunnels to where they already are.
  server.api("GET", "/api/server/node/tree", A::Public, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    // The region is trimmed and upper-cased, but the comparison below is case-sensitive, so region
    // "us" skips an entry coded "US" and keeps one coded "us".
    const QString region = ctx.queryText("region", false, 8).trimmed().toUpper();
    QJsonArray groups;
    for (const QJsonObject &g : db.content(QStringLiteral("groups"))) {
      QJsonArray countries;
      for (const auto &cv : g.value("countries").toArray()) {
        const QJsonObject entry = cv.toObject();
        const QString code = entry.value("code").toString();
        if (!region.isEmpty() && code == region) continue;
        // An entry whose code has no country still appears, with an empty name, as long as it has
        // at least one node.
        const QJsonObject country = localizeObject(countryByCode(db, code), ctx.english);
        QJsonArray nodes;
        for (const auto &idv : entry.value("nodes").toArray()) {
          // A non-numeric id becomes 0; ids that are not in the catalogue resolve to an empty
          // object and are left out.
          const QJsonObject n = localizeObject(nodeById(db, idv.toInteger()), ctx.english);
          if (n.isEmpty()) continue;
          // The port is sent as text; a node the pool never gave a port appears with port "0".
          nodes.append(QJsonObject{{"id", n.value("id")},
                                   {"ip", QStringLiteral("127.0.0.1")},
                                   {"name", n.value("name")},
                                   {"port", QString::number(ctx.env->nodes->port(n.value("id").toInteger()))},
                                   {"protocol", n.value("protocol")},
                                   {"tags", n.value("tags")},
                                   {"vip_type", n.value("vip_type")}});
        }
        // A country with no resolvable nodes is dropped, but its group is still listed, possibly
        // with an empty countries array.
        if (nodes.isEmpty()) continue;
        countries.append(QJsonObject{{"code", code}, {"name", country.value("name")}, {"nodes", nodes}});
      }
      const QJsonObject lg = localizeObject(g, ctx.english);
      groups.append(
          QJsonObject{{"countries", countries}, {"id", lg.value("id")}, {"name", lg.value("name")}});
    }
    return QJsonObject{{"groups", groups}};
  });

  // Slices the groups in memory: page 3 with limit 10 takes indices 20 to 29, and a page past the
  // end gives an empty List.
  server.api("GET", "/api/server/node/group", A::Public, [](ApiContext &ctx) -> QJsonValue {
    const auto [page, limit] = ctx.paging();
    const auto all = ctx.env->db->content(QStringLiteral("groups"));
    QJsonArray list;
    for (qsizetype i = qsizetype(page - 1) * limit; i < all.size() && list.size() < limit; ++i) {
      const QJsonObject g = localizeObject(all[i], ctx.english);
      list.append(QJsonObject{{"id", g.value("id")}, {"name", g.value("name")}});
    }
    return QJsonObject{{"List", list}};
  });

  // The checks run in a fixed order: bad region 400, unknown node 404, insufficient level 403,
  // then quota 403.
  server.api("GET", "/api/server/node/config", A::SignedIn, [](ApiContext &ctx) -> QJsonValue {
    Database &db = *ctx.env->db;
    const qint64 id = ctx.queryInteger("id");
    // The region only has to be empty or exactly two lower-case letters after trimming and
    // lower-casing; "US " passes as "us".
    const QString region = ctx.queryText("region", false, 8).trimmed().toLower();
    static const QRegularExpression code(QStringLiteral("^[a-z]{2}$"));
    if (!region.isEmpty() && !code.match(region).hasMatch())
      refuse(400, QStringLiteral("地区代码无效"), QStringLiteral("Invalid region code"));
    const QJsonObject node = nodeById(db, id);
    if (node.isEmpty()) refuse(404, QStringLiteral("节点不存在"), QStringLiteral("No such node"));
    // A node with vip_type 2 reports that VIP is required, and any other higher vip_type reports
    // that SVIP is required.
    const int level = AccountRoutes::effectiveVipType(*ctx.user);
    if (level < node.value("vip_type").toInt())
      refuse(403,
             node.value("vip_type").toInt() == 2 ? QStringLiteral("当前节点需要VIP会员")
                                                 : QStringLiteral("当前节点需要SVIP会员"),
             node.value("vip_type").toInt() == 2 ? QStringLiteral("This node requires VIP")
                                                 : QStringLiteral("This node requires SVIP"));
    // The comparison is >=, so usage exactly equal to the quota already counts as used up.
    if (ctx.user->value("used_bytes").toLongLong() >= AccountRoutes::quotaBytes(level))
      refuse(403, QStringLiteral("流量已用完"), QStringLiteral("Your data quota is used up"));
    // The engine outbound: a SOCKS5 hop to the node's server, written as one object without enclosing
    // brackets.
    const QJsonObject outbound{{"type", QStringLiteral("socks")},
                               {"tag", QStringLiteral("out_proxy")},
                               {"server", QStringLiteral("127.0.0.1")},
                               {"server_port", ctx.env->nodes->port(id)},
                               {"version", QStringLiteral("5")}};
    // The outbound is sent as compact JSON text; with the prefix, the engine fetches for example
    // baseUrl + "/rules/geoip-us.srs".
    return QJsonObject{
        {"app_config_content", QString::fromUtf8(QJsonDocument(outbound).toJson(QJsonDocument::Compact))},
        {"rule_set_url_prefix", ctx.env->baseUrl + QStringLiteral("/rules")}};
  });

  // Country rule sets: one CIDR per line, "#" starts a comment.
  server.page("GET", "/rules/*", [](ApiContext &ctx) -> QHttpServerResponse {
    // Only a lower-case two-letter code with the .srs suffix matches; "/rules/geoip-US.srs" gets a
    // 404.
    static const QRegularExpression name(QStringLiteral("^/rules/geoip-([a-z]{2})\\.srs$"));
    const auto m = name.match(ctx.path);
    if (!m.hasMatch()) return ApiServer::text("not found\n", "text/plain; charset=utf-8", 404);
    const QString cc = m.captured(1);
    // A code with no rows still gets 200 with only this header line; otherwise each row's comment,
    // when present, comes as a "#" line just before its CIDR, in rowid order.
    QByteArray out = "# geoip-" + cc.toLatin1() + ": addresses routed directly for this country\n";
    for (const auto &r : ctx.env->db->rows(
             QStringLiteral("SELECT cidr, comment FROM rule_cidrs WHERE country = ? ORDER BY rowid"), {cc})) {
      if (!r.value("comment").toString().isEmpty())
        out += "# " + r.value("comment").toString().toUtf8() + '\n';
      out += r.value("cidr").toString().toUtf8() + '\n';
    }
    return ApiServer::text(out);
  });
}
