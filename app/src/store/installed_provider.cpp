#include "store/installed_provider.h"

#include "platform/preferences.h"

InstalledProvider *InstalledProvider::instance() {
  static InstalledProvider *store = new InstalledProvider();
  return store;
}

InstalledProvider *InstalledProvider::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

QCoro::Task<void> InstalledProvider::init() {
  m_installed = Preferences::instance().getString(QStringLiteral("installed"));
  co_return;
}
