#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>

// The "/mode" page: reloads the catalogue once it is shown, and the fastest-route row that selects the
// automatic choice (asking first when that would drop a running connection).
class ModePageController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY changed)
  Q_PROPERTY(int fastestSignal READ fastestSignal NOTIFY changed)

 public:
  explicit ModePageController(QObject *parent = nullptr);

  bool autoSelected() const;
  int fastestSignal() const;

  Q_INVOKABLE void reload();
  Q_INVOKABLE void pressFastest();
  QCoro::Task<void> pressFastestTask();

 signals:
  void changed();
};
