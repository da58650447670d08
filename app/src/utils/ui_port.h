#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

// The one way operations below the UI reach "a screen context": they emit requests here; the QML layer
// listens and shows toasts, dialogs and routes, and tests record the same signals with QSignalSpy.
// Questions that need an answer (a confirmation) are a request with an id, answered through answer().
class UiPort : public QObject {
  Q_OBJECT

 public:
  static UiPort *instance();

  void toast(const QString &text) { emit toastRequested(text); }
  void openLogin() { emit loginRequested(); }
  void go(const QString &route, const QVariantMap &extra = {}) { emit routeRequested(route, extra, false); }
  void replace(const QString &route, const QVariantMap &extra = {}) {
    emit routeRequested(route, extra, true);
  }
  // Opens `route` on top of the current one (go() starts a new stack at `route`).
  void push(const QString &route, const QVariantMap &extra = {}) { emit pushRequested(route, extra); }
  void setTrayConnected(bool connected) { emit trayConnectedChanged(connected); }
  // A short notice that stays `durationMs` (the server's forced disconnects).
  void notice(const QString &text, int durationMs = 2000) { emit noticeRequested(text, durationMs); }

  // Asks the user; completes with the answer. `kind` names the dialog, `args` fills it.
  QCoro::Task<bool> ask(const QString &kind, const QVariantMap &args);
  // The screen's answer to the question `id`.
  Q_INVOKABLE void answer(int id, bool accepted);

 signals:
  void toastRequested(const QString &text);
  void loginRequested();
  void routeRequested(const QString &route, const QVariantMap &extra, bool replace);
  void pushRequested(const QString &route, const QVariantMap &extra);
  void trayConnectedChanged(bool connected);
  void noticeRequested(const QString &text, int durationMs);
  void questionAsked(int id, const QString &kind, const QVariantMap &args);
  void questionAnswered(int id, bool accepted);

 private:
  explicit UiPort(QObject *parent = nullptr) : QObject(parent) {}
  int m_nextQuestion = 1;
};
