#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

class ScrollListPager;

// The order history page: answers its paged list's requests with the user's orders and words each row.
class OrderController : public QObject {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit OrderController(QObject *parent = nullptr) : QObject(parent) {}

  // Loads one page for `pager` and hands it over, unless the list is gone by then.
  Q_INVOKABLE void fetch(ScrollListPager *pager, int requestId, int page, int pageSize);

  // {"text", "color"}: the state's words and the name of its theme colour ("" when there are none).
  Q_INVOKABLE static QVariantMap showOrderState(int state);
  // "VIP" for type "1", otherwise "SVIP".
  Q_INVOKABLE static QString tierText(const QString &type);
  // The first line's start: tier, a space and the cycle's name.
  Q_INVOKABLE static QString title(const QString &type, const QString &cycle);

 private:
  QCoro::Task<void> fetchTask(QPointer<ScrollListPager> pager, int requestId, int page, int pageSize);
};
