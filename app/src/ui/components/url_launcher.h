#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// Opens a jump target as service records deliver it: {"id", "jumpType", "jumpContent"}. "url" and "app" go
// to the system's URL opener, "inner" navigates inside the client; id 0 means there is no target.
class UrlLauncher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using Opener = std::function<bool(const QUrl &)>;

  static UrlLauncher *instance();
  static UrlLauncher *create(QQmlEngine *, QJSEngine *);

  // Returns whether the target led somewhere.
  Q_INVOKABLE bool openUrl(const QVariantMap &target);
  // The product's web site as a jump target.
  Q_INVOKABLE static QVariantMap websiteTarget();

  // The system's opener by default; tests record instead.
  static void setOpener(Opener opener);

 private:
  explicit UrlLauncher(QObject *parent = nullptr) : QObject(parent) {}
};
