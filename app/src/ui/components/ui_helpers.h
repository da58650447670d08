#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Small helpers the screens share: copying with its toast and the membership-cycle label.
class UiHelpers : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static UiHelpers *instance();
  static UiHelpers *create(QQmlEngine *, QJSEngine *);

  // Puts `text` on the clipboard, writes `successText` to the console and shows it as a toast
  // ("复制成功" when none is given).
  Q_INVOKABLE void handleCopy(const QString &text, const QString &successText = QString());
  // "week", "month", "quarter", "year" → the card's name; anything else → "".
  Q_INVOKABLE static QString showTextCycle(const QString &cycle);

 private:
  explicit UiHelpers(QObject *parent = nullptr) : QObject(parent) {}
};
