/*
 * Holds the stored "installed" preference, read by init, which emits no changed, so earlier
 * bindings keep the empty text.
 */
#include "store/installed_provider.h"

#include "platform/preferences.h"

InstalledProvider *InstalledProvider::instance() {
  static InstalledProvider *store = new InstalledProvider();
  return store;
}

QCoro::Task<void> InstalledProvider::init() {
  m_installed = Preferences::instance().getString(QStringLiteral("installed"));
  co_return;
}
