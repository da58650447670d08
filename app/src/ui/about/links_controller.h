#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "records/community_type.h"

// The community cards of the about dialog. Cards open their address with the system's URL opener; a card
// whose address is missing (record not arrived) or that cannot be opened shows "发生错误，请稍后重试".
class LinksController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

 public:
  explicit LinksController(QObject *parent = nullptr) : QObject(parent) {}
  bool loaded() const { return m_loaded; }

  Q_INVOKABLE void start() { startTask(); }
  QCoro::Task<void> startTask();
  // card: "website", "youtube", "x", "telegram", "email", "instagram". False when nothing opened.
  Q_INVOKABLE bool open(const QString &card);
  // The card's address from the record ("" when missing).
  QString address(const QString &card) const;
  // "mailto:<email>?subject=&body=".
  static QString mailtoUrl(const QString &email);

 signals:
  void changed();

 private:
  bool m_loaded = false;
  CommunityType m_community;
};
