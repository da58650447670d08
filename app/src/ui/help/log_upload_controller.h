#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>

// Uploading the engine's connection log for support: offered from the help page, asked for once in a
// confirmation dialog, sent as "connect-log.log". Nobody signed in: the sign-in dialog instead.
class LogUploadController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  using LogReader = std::function<QString()>;

  explicit LogUploadController(QObject *parent = nullptr) : QObject(parent) {}
  bool busy() const { return m_busy; }

  // The help page's entry: the confirmation when signed in, else the sign-in dialog.
  Q_INVOKABLE void offer() { offerTask(); }
  QCoro::Task<void> offerTask();
  // The confirmation's "确定".
  Q_INVOKABLE void confirm() { confirmTask(); }
  QCoro::Task<void> confirmTask();

  // The engine's log by default; tests give their own text.
  static void setLogReader(LogReader reader);

 signals:
  void changed();
  // The upload was accepted: the dialog closes.
  void uploaded();

 private:
  bool m_busy = false;
};
