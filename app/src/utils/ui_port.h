#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// The one way operations below the UI reach "a screen context": they emit requests here; the QML layer
// listens and shows toasts, dialogs and routes, and tests record the same signals with QSignalSpy.
// Questions that need an answer (a confirmation) are a request with an id, answered through answer().
class UiPort : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static UiPort *instance();
  static UiPort *create(QQmlEngine *, QJSEngine *);

  void toast(const QString &text) { emit toastRequested(text); }
  void openLogin() { emit loginRequested(); }
  void go(const QString &route, const QVariantMap &extra = {}) { emit routeRequested(route, extra, false); }
  void replace(const QString &route, const QVariantMap &extra = {}) { emit routeRequested(route, extra, true); }
  void setTrayConnected(bool connected) { emit trayConnectedChanged(connected); }

  // Asks the user; completes with the answer. `kind` names the dialog, `args` fills it.
  QCoro::Task<bool> ask(const QString &kind, const QVariantMap &args);
  // The screen's answer to the question `id`.
  Q_INVOKABLE void answer(int id, bool accepted);

 signals:
  void toastRequested(const QString &text);
  void loginRequested();
  void routeRequested(const QString &route, const QVariantMap &extra, bool replace);
  void trayConnectedChanged(bool connected);
  void questionAsked(int id, const QString &kind, const QVariantMap &args);
  void questionAnswered(int id, bool accepted);

 private:
  explicit UiPort(QObject *parent = nullptr) : QObject(parent) {}
  int m_nextQuestion = 1;
};
