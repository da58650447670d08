#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The toast: one short text centred over the window. The window's overlay host draws it; a new toast
// replaces the one on screen.
class DFToast : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static DFToast *instance();
  static DFToast *create(QQmlEngine *, QJSEngine *);

  // Shows `text` for `duration` whole seconds.
  Q_INVOKABLE void showText(const QString &text, int duration = 2) { emit requested(text, duration); }

 signals:
  void requested(const QString &text, int duration);

 private:
  explicit DFToast(QObject *parent = nullptr) : QObject(parent) {}
};
