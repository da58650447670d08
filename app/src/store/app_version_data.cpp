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
  // The record is taken from the answer itself rather than through a success callback: a record copied out of
  // the callback's argument lost its texts under GCC 12 (docs/DEVELOPING.md, "Coroutines and GCC 12").
  const auto answer = co_await VersionApi::getVersion();
  if (!self) co_return VersionType{};
  if (answer.ok()) m_versionData = answer.data;
  emit changed();
  co_return m_versionData;
}
