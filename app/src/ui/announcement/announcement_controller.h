#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The announcement panel: the announcements in the service's order. Once they arrive their number counts as
// seen, so the header's badge goes away; a failed request changes nothing.
class AnnouncementController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantList items READ items NOTIFY changed)

 public:
  explicit AnnouncementController(QObject *parent = nullptr) : QObject(parent) {}
  bool loading() const { return m_loading; }
  QVariantList items() const { return m_items; }

  Q_INVOKABLE void start() { startTask(); }
  QCoro::Task<void> startTask();
  // Article HTML as the plain text the cards show.
  Q_INVOKABLE static QString plainText(const QString &html);

 signals:
  void changed();

 private:
  bool m_loading = true;
  QVariantList m_items;
};
