#include "store/app_version_data.h"

#include <QPointer>

#include "api/basic/version_api.h"

AppVersionData *AppVersionData::instance() {
  static AppVersionData *store = new AppVersionData();
  return store;
}

QCoro::Task<VersionType> AppVersionData::init() {
  QPointer<AppVersionData> self(this);
  m_versionData = VersionType::fromMap({});
  // Callbacks are named values: a lambda converted inside a co_await expression is destroyed twice by GCC 12.
  const std::function<void(const VersionType &)> keep = [self](const VersionType &version) {
    if (self) self->m_versionData = version;
  };
  co_await VersionApi::getVersion(keep);
  if (!self) co_return VersionType{};
  co_return m_versionData;
}
