#pragma once

#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The service's SQLite store. Every statement is parameterised; a failed statement throws so that a request
// ends with an error envelope instead of half-done work. The schema moves forward through numbered
// migrations, and a fresh database is filled from the bilingual seed files built into the program.
class Database {
 public:
  explicit Database(const QString &dataDir);
  ~Database();
  Database(const Database &) = delete;
  Database &operator=(const Database &) = delete;

  // Opens (creating when needed) <dataDir>/service.db and brings it to the newest schema.
  bool open(QString *error);
  int schemaVersion();

  QList<QVariantMap> rows(const QString &sql, const QVariantList &binds = {});
  QVariantMap row(const QString &sql, const QVariantList &binds = {});  // empty map when no row
  QVariant scalar(const QString &sql, const QVariantList &binds = {});
  // Runs a statement; returns the last inserted row id.
  qint64 exec(const QString &sql, const QVariantList &binds = {});
  int changes(const QString &sql, const QVariantList &binds = {});  // rows affected

  bool transaction();
  bool commit();
  void rollback();

  // Seeded content of one kind (articles, plans, nodes, ...), in seed order.
  QList<QJsonObject> content(const QString &kind);
  QJsonObject contentItem(const QString &kind, qint64 id);

  QString dataDir() const { return m_dataDir; }

 private:
  void migrate();
  void seed();
  QSqlQuery run(const QString &sql, const QVariantList &binds);

  QString m_dataDir;
  QString m_connection;
  QSqlDatabase m_db;
};
