#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The ticket list: the user's tickets as rows {id, content, createTime, dot}. A failed load leaves the list
// empty, which the screen shows as "暂无数据".
class MessageController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantList tickets READ tickets NOTIFY changed)

 public:
  explicit MessageController(QObject *parent = nullptr) : QObject(parent) {}

  bool loading() const { return m_loading; }
  QVariantList tickets() const { return m_tickets; }

  Q_INVOKABLE void load() { loadTask(); }
  QCoro::Task<void> loadTask();

 signals:
  void changed();

 private:
  bool m_loading = true;
  QVariantList m_tickets;
};
