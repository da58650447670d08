#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include "records/member_privilege_type.h"

// The privilege comparison: one table row per privilege (each value with its unit) and the price
// questions as panels that open and close independently; open panels are remembered only while it lives.
class VipDescriptionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Maps with "id", "itemName", "normal", "vip", "svip" (values with their unit).
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  // Maps with "id", "title", "content" (HTML).
  Q_PROPERTY(QVariantList articles READ articles NOTIFY articlesChanged)
  Q_PROPERTY(QVariantMap openMap READ openMap NOTIFY openMapChanged)

 public:
  explicit VipDescriptionController(QObject *parent = nullptr) : QObject(parent) {}

  QVariantList rows() const { return m_rows; }
  QVariantList articles() const { return m_articles; }
  QVariantMap openMap() const { return m_open; }

  // Asks for the articles and the privileges, independently.
  Q_INVOKABLE void load();
  void applyPrivileges(const MemberPrivilegeType &type);
  void applyArticles(const QVariantList &articles);
  Q_INVOKABLE bool isOpen(const QVariant &articleId) const;
  Q_INVOKABLE void toggle(const QVariant &articleId);

  static QString cell(const QString &value, const QString &unit) { return value + unit; }
  // Column widths as parts of the table's width: the name column is wider in English, the SVIP column in
  // Chinese, where its heading is longer.
  Q_INVOKABLE static QVariantList columnWeights(bool english);

 signals:
  void rowsChanged();
  void articlesChanged();
  void openMapChanged();

 private:
  QCoro::Task<void> loadPrivileges();
  QCoro::Task<void> loadArticles();

  QVariantList m_rows;
  QVariantList m_articles;
  QVariantMap m_open;
};
