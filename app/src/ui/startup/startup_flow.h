#pragma once

#include <QObject>
#include <QQmlEngine>
#include <functional>

// Where the start-up screens hand over to the start-up logic. ApiDetect and AppLoader only draw the loading
// animation; when one of them is shown it calls apiDetectShown / appLoaderShown with itself, and the handler
// installed by the start-up logic runs the detection or the loads and picks the next route. The screen
// object lets the handler check that the screen is still shown (QPointer) before acting.
class StartupFlow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using Handler = std::function<void(QObject *screen)>;

  static StartupFlow *instance();
  static StartupFlow *create(QQmlEngine *, QJSEngine *);

  // Installed by the start-up logic. Without a handler the screens move straight on ("/app_loader", then
  // "/home"), so the screens can be reached before the logic is wired.
  static void setApiDetectHandler(Handler handler);
  static void setAppLoaderHandler(Handler handler);

  Q_INVOKABLE void apiDetectShown(QObject *screen);
  Q_INVOKABLE void appLoaderShown(QObject *screen);

  // The failure screen's two buttons.
  Q_INVOKABLE void restart();
  Q_INVOKABLE void visitWebsite();

 private:
  explicit StartupFlow(QObject *parent = nullptr) : QObject(parent) {}
};
