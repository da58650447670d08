#pragma once

#include <qcoro/qcorotask.h>

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

// The recommendations dialog: category tabs and, per category, the paged cards. Changing the tab gives the
// list new extra parameters, so it starts again from page 1.
class RecommandController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
  Q_PROPERTY(int selectedId READ selectedId NOTIFY changed)
  // {"type_id": selectedId}; a new map on each change of tab.
  Q_PROPERTY(QVariantMap extraParams READ extraParams NOTIFY changed)

 public:
  static constexpr int kCardHeight = 203;
  static constexpr int kCardPadding = 20;

  explicit RecommandController(QObject *parent = nullptr) : QObject(parent) {}

  QVariantList categories() const { return m_categories; }
  int selectedIndex() const { return m_selectedIndex; }
  int selectedId() const { return m_selectedId; }
  QVariantMap extraParams() const { return {{QStringLiteral("type_id"), m_selectedId}}; }

  Q_INVOKABLE void start() { startTask(); }
  QCoro::Task<void> startTask();
  Q_INVOKABLE void select(int index);
  // One page for the paged list; `resolve` gets the envelope {code, data: {total, list}}.
  Q_INVOKABLE void fetchPage(int page, int limit, const QVariant &extra, const QJSValue &resolve);
  // Lines the description may use in a card whose inner height is `innerHeight`: (h - 121) / 18, rounded
  // down, never below 0.
  Q_INVOKABLE static int descLines(int innerHeight);

 signals:
  void changed();
  void pageRequested(int page, int typeId);

 private:
  QCoro::Task<void> fetchTask(int page, int limit, int typeId, QJSValue resolve);

  QVariantList m_categories;
  int m_selectedIndex = 0;
  int m_selectedId = 0;
};
