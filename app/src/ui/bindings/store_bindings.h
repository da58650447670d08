#pragma once

#include <QQmlEngine>

#include "store/app_config.h"
#include "store/app_version_data.h"
#include "store/installed_provider.h"
#include "store/locale_provider.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "utils/formatters.h"
#include "utils/ui_port.h"

// The application-wide objects as QML singletons. The stores and the UI port live below the UI layer and
// carry no QML; each is exposed here under its own name, owned by C++ (the engine must never delete them).
// Screens read every store this one way: `NodeProvider.checkNode`, `UserInfoProvider.userInfo`.
namespace QmlBindings {
template <typename T>
T *cppOwned(T *object) {
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}
// Redraws `engine`'s texts whenever the language changes.
void followLanguage(QQmlEngine *engine);
}  // namespace QmlBindings

// moc does not expand macros, so each wrapper is written out.
struct NodeProviderForeign {
  Q_GADGET
  QML_FOREIGN(NodeProvider)
  QML_NAMED_ELEMENT(NodeProvider)
  QML_SINGLETON
 public:
  static NodeProvider *create(QQmlEngine *, QJSEngine *) {
    return QmlBindings::cppOwned(NodeProvider::instance());
  }
};

struct UserInfoProviderForeign {
  Q_GADGET
  QML_FOREIGN(UserInfoProvider)
  QML_NAMED_ELEMENT(UserInfoProvider)
  QML_SINGLETON
 public:
  static UserInfoProvider *create(QQmlEngine *, QJSEngine *) {
    return QmlBindings::cppOwned(UserInfoProvider::instance());
  }
};

struct LocaleProviderForeign {
  Q_GADGET
  QML_FOREIGN(LocaleProvider)
  QML_NAMED_ELEMENT(LocaleProvider)
  QML_SINGLETON
 public:
  static LocaleProvider *create(QQmlEngine *engine, QJSEngine *) {
    QmlBindings::followLanguage(engine);
    return QmlBindings::cppOwned(LocaleProvider::instance());
  }
};

struct AppVersionDataForeign {
  Q_GADGET
  QML_FOREIGN(AppVersionData)
  QML_NAMED_ELEMENT(AppVersionData)
  QML_SINGLETON
 public:
  static AppVersionData *create(QQmlEngine *, QJSEngine *) {
    return QmlBindings::cppOwned(AppVersionData::instance());
  }
};

struct AppConfigForeign {
  Q_GADGET
  QML_FOREIGN(AppConfig)
  QML_NAMED_ELEMENT(AppConfig)
  QML_SINGLETON
 public:
  static AppConfig *create(QQmlEngine *, QJSEngine *) { return QmlBindings::cppOwned(AppConfig::instance()); }
};

struct InstalledProviderForeign {
  Q_GADGET
  QML_FOREIGN(InstalledProvider)
  QML_NAMED_ELEMENT(InstalledProvider)
  QML_SINGLETON
 public:
  static InstalledProvider *create(QQmlEngine *, QJSEngine *) {
    return QmlBindings::cppOwned(InstalledProvider::instance());
  }
};

struct UiPortForeign {
  Q_GADGET
  QML_FOREIGN(UiPort)
  QML_NAMED_ELEMENT(UiPort)
  QML_SINGLETON
 public:
  static UiPort *create(QQmlEngine *, QJSEngine *) { return QmlBindings::cppOwned(UiPort::instance()); }
};

// The text formatters of the traffic and history screens.
class FormattersQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Formatters)
  QML_SINGLETON
 public:
  explicit FormattersQml(QObject *parent = nullptr) : QObject(parent) {}
  Q_INVOKABLE FormatBytesType formatBytes(qint64 bytes) const { return Formatters::formatBytes(bytes); }
  Q_INVOKABLE QString formattedDate(const QString &date) const { return Formatters::formattedDate(date); }
  Q_INVOKABLE QString extractDay(const QString &date) const { return Formatters::extractDay(date); }
};
