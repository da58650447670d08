#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// Relative times of the support conversation ("刚刚", "5分钟前", "昨天", a date). Screens bind to `tick` so
// the texts follow the clock while they are open.
class ChatTime : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static ChatTime *instance();
  static ChatTime *create(QQmlEngine *, QJSEngine *);

  // `time` read as local time; "" when it cannot be read (the row then shows no time).
  static QString formatChatTime(const QString &time, bool chinese, const QDateTime &now);
  // In the current language, against the current time.
  Q_INVOKABLE QString format(const QString &time) const;
  // A service time text as local time; invalid when unreadable.
  static QDateTime parse(const QString &time);

 private:
  explicit ChatTime(QObject *parent = nullptr) : QObject(parent) {}
};
