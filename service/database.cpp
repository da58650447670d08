/*
 * Holds one SQLite connection through Qt SQL. open creates the data folder, limits file
 * permissions to the owner, opens service.db in WAL mode, and then runs migrate, which brings the
 * schema up to the newest version and loads the bundled seed JSON when version 2 is applied. Every
 * statement goes through run, which prepares it, binds positional values and throws
 * std::runtime_error on failure. rows, row, scalar, exec and changes shape what run returns.
 * Content items are stored as compact JSON text under a kind and a sort position and read back as
 * QJsonObject. Each instance uses its own uniquely named connection.
 */
#include "database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

// Each entry moves the schema one version forward; entries are never edited once released, only appended.
const QList<QStringList> &migrations() {
  // The entry at index N-1 creates schema version N; schema_version records which versions have
  // been applied. Applying version 2 also triggers seed in migrate.
  static const QList<QStringList> list = {
      // 1: accounts, sessions, devices, usage, events, orders, tickets, requests
      {
          "CREATE TABLE users (id INTEGER PRIMARY KEY, digital_id TEXT NOT NULL UNIQUE, email TEXT UNIQUE,"
          " pass_hash TEXT NOT NULL DEFAULT '', vip_type INTEGER NOT NULL DEFAULT 1, expire_at INTEGER NOT "
          "NULL DEFAULT 0,"
          " cycle TEXT NOT NULL DEFAULT '', used_bytes INTEGER NOT NULL DEFAULT 0, register_ip TEXT NOT NULL "
          "DEFAULT '',"
          " last_login_ip TEXT NOT NULL DEFAULT '', last_login_at INTEGER NOT NULL DEFAULT 0,"
          " email_updated INTEGER NOT NULL DEFAULT 0, passwd_updated INTEGER NOT NULL DEFAULT 0,"
          " device_id TEXT NOT NULL DEFAULT '', inviter_id INTEGER, invite_count INTEGER NOT NULL DEFAULT 0,"
          " reward_pending_hours INTEGER NOT NULL DEFAULT 0, reward_received_hours INTEGER NOT NULL DEFAULT "
          "0,"
          " is_guest INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL)",
          "CREATE TABLE reserved_ids (digital_id TEXT PRIMARY KEY, created_at INTEGER NOT NULL)",
          "CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL, device_id TEXT NOT NULL "
          "DEFAULT '',"
          " created_at INTEGER NOT NULL)",
          "CREATE TABLE email_codes (id INTEGER PRIMARY KEY, email TEXT NOT NULL, code TEXT NOT NULL,"
          " purpose TEXT NOT NULL, created_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0,"
          " attempts INTEGER NOT NULL DEFAULT 0)",
          "CREATE INDEX email_codes_email ON email_codes(email)",
          "CREATE TABLE devices (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, device_id TEXT NOT NULL,"
          " platform TEXT NOT NULL DEFAULT '', model TEXT NOT NULL DEFAULT '', version TEXT NOT NULL DEFAULT "
          "'',"
          " online INTEGER NOT NULL DEFAULT 0, last_seen INTEGER NOT NULL DEFAULT 0, UNIQUE(user_id, "
          "device_id))",
          "CREATE TABLE connections (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, device_id TEXT NOT "
          "NULL DEFAULT '',"
          " node_id INTEGER NOT NULL, ip TEXT NOT NULL DEFAULT '', start_at INTEGER NOT NULL, end_at INTEGER,"
          " up_bytes INTEGER NOT NULL DEFAULT 0, down_bytes INTEGER NOT NULL DEFAULT 0,"
          " country_zh TEXT NOT NULL DEFAULT '', country_en TEXT NOT NULL DEFAULT '',"
          " name_zh TEXT NOT NULL DEFAULT '', name_en TEXT NOT NULL DEFAULT '')",
          "CREATE TABLE events (id INTEGER PRIMARY KEY, scope TEXT NOT NULL, target TEXT NOT NULL, type TEXT "
          "NOT NULL,"
          " created_at INTEGER NOT NULL, delivered INTEGER NOT NULL DEFAULT 0)",
          "CREATE TABLE orders (id INTEGER PRIMARY KEY, order_no TEXT NOT NULL UNIQUE, user_id INTEGER NOT "
          "NULL,"
          " plan_id INTEGER NOT NULL, channel_id INTEGER NOT NULL, amount TEXT NOT NULL, cycle TEXT NOT NULL,"
          " tier INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, paid_at "
          "INTEGER)",
          "CREATE TABLE tickets (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, email TEXT NOT NULL "
          "DEFAULT '',"
          " theme_id INTEGER NOT NULL DEFAULT 1, status INTEGER NOT NULL DEFAULT 1, unread INTEGER NOT NULL "
          "DEFAULT 0,"
          " created_at INTEGER NOT NULL)",
          "CREATE TABLE ticket_messages (id INTEGER PRIMARY KEY, ticket_id INTEGER NOT NULL, sender INTEGER "
          "NOT NULL,"
          " content TEXT NOT NULL, attachments TEXT NOT NULL DEFAULT '[]', created_at INTEGER NOT NULL)",
          "CREATE TABLE requests (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, method TEXT NOT NULL, path "
          "TEXT NOT NULL,"
          " status INTEGER NOT NULL, code INTEGER NOT NULL DEFAULT 0, millis INTEGER NOT NULL DEFAULT 0)",
          "CREATE TABLE api_failures (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, apis TEXT NOT NULL, "
          "user_ip TEXT NOT NULL)",
          "CREATE TABLE installs (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, device_id TEXT NOT NULL "
          "DEFAULT '',"
          " platform TEXT NOT NULL DEFAULT '', model TEXT NOT NULL DEFAULT '', version TEXT NOT NULL DEFAULT "
          "'')",
          "CREATE TABLE app_logs (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, user_id INTEGER NOT NULL, "
          "file TEXT NOT NULL,"
          " size INTEGER NOT NULL)",
      },
      // 2: seeded content and releases
      {
          "CREATE TABLE content (kind TEXT NOT NULL, item_id INTEGER NOT NULL, sort INTEGER NOT NULL, body "
          "TEXT NOT NULL,"
          " PRIMARY KEY(kind, item_id))",
          "CREATE TABLE releases (id INTEGER PRIMARY KEY, version_id INTEGER NOT NULL, version_no TEXT NOT "
          "NULL,"
          " force_update INTEGER NOT NULL, description_zh TEXT NOT NULL, description_en TEXT NOT NULL,"
          " package_url TEXT NOT NULL DEFAULT '', created_at INTEGER NOT NULL)",
          "CREATE TABLE rule_cidrs (country TEXT NOT NULL, cidr TEXT NOT NULL, comment TEXT NOT NULL DEFAULT "
          "'')",
      },
      // 3: a device event raised by ending a session (unbinding) names that session, which may still
      // collect it
      {
          "ALTER TABLE events ADD COLUMN token_digest TEXT NOT NULL DEFAULT ''",
      },
  };
  return list;
}

// Reads from the Qt resource folder ":/seed/". A missing file or bad JSON throws; during migration
// this rolls back version 2, and open returns the message.
QJsonDocument readSeed(const QString &name) {
  QFile f(QStringLiteral(":/seed/") + name);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing seed file " + name.toStdString());
  QJsonParseError err{};
  const auto doc = QJsonDocument::fromJson(f.readAll(), &err);
  if (err.error != QJsonParseError::NoError)
    throw std::runtime_error("seed file " + name.toStdString() + ": " + err.errorString().toStdString());
  return doc;
}

}  // namespace

// The UUID makes the connection name unique in Qt's process-wide connection list, so two Database
// objects never share or replace one connection. Nothing is opened until open is called.
Database::Database(const QString &dataDir)
    : m_dataDir(dataDir),
      m_connection(QStringLiteral("brevane-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// m_db is reset before removeDatabase, because Qt warns and keeps the connection when a
// QSqlDatabase still refers to it. isValid is false if open never reached addDatabase, and then
// nothing is removed.
Database::~Database() {
  if (m_db.isValid()) {
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
  }
}

bool Database::open(QString *error) {
  if (!QDir().mkpath(m_dataDir)) {
    if (error) *error = QStringLiteral("cannot create data folder %1").arg(m_dataDir);
    return false;
  }
  // Folders and files made by earlier versions may still be open to others.
  QFile::setPermissions(m_dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The database and its WAL, shared-memory and journal side files are each set to owner read and
  // write, but only if they already exist. The folder itself also keeps owner execute, which is
  // needed to enter it.
  for (const QString &name : {QStringLiteral("service.db"), QStringLiteral("service.db-wal"),
                              QStringLiteral("service.db-shm"), QStringLiteral("service.db-journal")}) {
    const QString path = QDir(m_dataDir).filePath(name);
    if (QFile::exists(path)) QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  }
  // Registers the connection under this instance's unique name, with the SQLite driver.
  m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
  m_db.setDatabaseName(QDir(m_dataDir).filePath(QStringLiteral("service.db")));
  // The admin command line works on the same file while the service runs.
  m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  // The error text comes from the driver; the connection stays registered and is removed by the
  // destructor.
  if (!m_db.open()) {
    if (error) *error = m_db.lastError().text();
    return false;
  }
  try {
    run(QStringLiteral("PRAGMA journal_mode=WAL"), {});
    run(QStringLiteral("PRAGMA foreign_keys=ON"), {});
    migrate();
  } catch (const std::exception &e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

// COALESCE turns the empty table of a new file into version 0, so every migration runs on it.
int Database::schemaVersion() {
  return scalar(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version")).toInt();
}

// The version table is created first, so a brand-new file can be read as version 0. Each pending
// version runs in its own transaction together with its schema_version row. If any statement
// fails, that version rolls back and the exception reaches open, leaving the file at the last
// complete version. For example, a file at version 1 gets version 2 (tables and seed data) and
// then version 3.
void Database::migrate() {
  run(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at "
                     "INTEGER NOT NULL)"),
      {});
  const int current = schemaVersion();
  const auto &list = migrations();
  for (int v = current + 1; v <= list.size(); ++v) {
    if (!m_db.transaction()) throw std::runtime_error("cannot start migration");
    try {
      for (const QString &sql : list[v - 1]) run(sql, {});
      // Seeding runs only in the transaction that creates the content tables. A file already past
      // version 2 is never seeded again.
      if (v == 2) seed();
      run(QStringLiteral("INSERT INTO schema_version(version, applied_at) VALUES(?, ?)"),
          {v, QDateTime::currentSecsSinceEpoch()});
      m_db.commit();
    } catch (...) {
      m_db.rollback();
      throw;
    }
  }
}

// In each of the four files, every top-level key except "releases" is a content kind holding a
// list of items. item_id is the item's "id", or its position + 1 when it has none; sort is its
// position from 0. For example, three items without ids get item_ids 1, 2, 3 and sort 0, 1, 2. A
// repeated (kind, item_id) breaks the primary key, so run throws and the whole version-2 migration
// rolls back.
void Database::seed() {
  // Seed files hold lists of objects under named kinds; each item keeps its bilingual fields as they stand.
  for (const QString &file : {QStringLiteral("nodes.json"), QStringLiteral("articles.json"),
                              QStringLiteral("membership.json"), QStringLiteral("content.json")}) {
    const QJsonObject root = readSeed(file).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
      if (it.key() == QLatin1String("releases")) continue;
      const QJsonArray items = it.value().toArray();
      int sort = 0;
      for (const auto &v : items) {
        const QJsonObject item = v.toObject();
        const qint64 id =
            item.contains(QLatin1String("id")) ? item.value(QLatin1String("id")).toInteger() : sort + 1;
        run(QStringLiteral("INSERT INTO content(kind, item_id, sort, body) VALUES(?, ?, ?, ?)"),
            {it.key(), id, sort++, QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact))});
      }
    }
    // Releases go into their own table; a missing force_update is stored as 2.
    for (const auto &v : root.value(QLatin1String("releases")).toArray()) {
      const QJsonObject r = v.toObject();
      run(QStringLiteral(
              "INSERT INTO releases(version_id, version_no, force_update, description_zh, description_en,"
              " package_url, created_at) VALUES(?, ?, ?, ?, ?, ?, ?)"),
          {r.value("version_id").toInt(), r.value("version_no").toString(), r.value("force_update").toInt(2),
           r.value("description_zh").toString(), r.value("description_en").toString(),
           r.value("package_url").toString(), QDateTime::currentSecsSinceEpoch()});
    }
  }
  // Each key in rules.json is a country, stored in lowercase, with a list of objects holding a
  // cidr and an optional comment.
  const QJsonObject rules = readSeed(QStringLiteral("rules.json")).object();
  for (auto it = rules.begin(); it != rules.end(); ++it) {
    for (const auto &v : it.value().toArray()) {
      const QJsonObject r = v.toObject();
      run(QStringLiteral("INSERT INTO rule_cidrs(country, cidr, comment) VALUES(?, ?, ?)"),
          {it.key().toLower(), r.value("cidr").toString(), r.value("comment").toString()});
    }
  }
}

// The values are bound by position in the order given, matching the ? marks. Prepare and exec
// errors throw with the driver text. The executed query is returned so callers can read rows or
// the insert id.
QSqlQuery Database::run(const QString &sql, const QVariantList &binds) {
  QSqlQuery q(m_db);
  if (!q.prepare(sql)) throw std::runtime_error("SQL prepare failed: " + q.lastError().text().toStdString());
  for (const auto &b : binds) q.addBindValue(b);
  if (!q.exec()) throw std::runtime_error("SQL failed: " + q.lastError().text().toStdString());
  return q;
}

// Loads the whole result. Each row becomes a map from column name to value, in result order.
QList<QVariantMap> Database::rows(const QString &sql, const QVariantList &binds) {
  QSqlQuery q = run(sql, binds);
  QList<QVariantMap> out;
  while (q.next()) {
    QVariantMap m;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i), q.value(i));
    out.append(m);
  }
  return out;
}

// The first row, or an empty map when no row matched; callers check isEmpty.
QVariantMap Database::row(const QString &sql, const QVariantList &binds) {
  const auto list = rows(sql, binds);
  return list.isEmpty() ? QVariantMap() : list.first();
}

// The first column of the first row, or an invalid QVariant when the query returns no row.
QVariant Database::scalar(const QString &sql, const QVariantList &binds) {
  QSqlQuery q = run(sql, binds);
  return q.next() ? q.value(0) : QVariant();
}

// Returns the row id of the last insert; callers use it after INSERT statements.
qint64 Database::exec(const QString &sql, const QVariantList &binds) {
  return run(sql, binds).lastInsertId().toLongLong();
}

// Returns the number of rows the statement changed, so a conditional UPDATE can tell whether it
// matched.
int Database::changes(const QString &sql, const QVariantList &binds) {
  return run(sql, binds).numRowsAffected();
}

// transaction and commit return false when the driver cannot start or finish the transaction.
bool Database::transaction() { return m_db.transaction(); }
bool Database::commit() { return m_db.commit(); }
void Database::rollback() { m_db.rollback(); }

// Items come back in seed order through sort. A body that is not valid JSON reads as an empty
// object.
QList<QJsonObject> Database::content(const QString &kind) {
  QList<QJsonObject> out;
  for (const auto &r : rows(QStringLiteral("SELECT body FROM content WHERE kind = ? ORDER BY sort"), {kind}))
    out.append(QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object());
  return out;
}

// Looks up a single item by kind and id; with no such row the result is an empty object.
QJsonObject Database::contentItem(const QString &kind, qint64 id) {
  const QVariant body =
      scalar(QStringLiteral("SELECT body FROM content WHERE kind = ? AND item_id = ?"), {kind, id});
  return body.isValid() ? QJsonDocument::fromJson(body.toString().toUtf8()).object() : QJsonObject();
}
