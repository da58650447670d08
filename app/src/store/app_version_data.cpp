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
  // The stored record gets texts of its own (written out and read back): texts shared with the awaited
  // answer were released with it under GCC 12, leaving the store's texts empty while its numbers stayed
  // (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const auto answer = co_await VersionApi::getVersion();
  if (!self) co_return VersionType{};
  if (answer.ok()) m_versionData = VersionType::fromMap(Record::parseObject(answer.data.toOriginalJson()));
  emit changed();
  // The caller gets texts of its own too, so nothing it does with its copy can reach the store's.
  co_return VersionType::fromMap(Record::parseObject(m_versionData.toOriginalJson()));
}
