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
  // Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const std::function<void(const VersionType &)> keep = [self](const VersionType &version) {
    if (self) self->m_versionData = version;
  };
  co_await VersionApi::getVersion(keep);
  if (!self) co_return VersionType{};
  co_return m_versionData;
}
