/*
 * Lists the account's devices by GET and unbinds one device by DELETE.
 */
#include "api/user/device_api.h"

#include <QVariantList>

#include "api/http.h"

QCoro::Task<Model<DeviceType>> DeviceApi::getDeviceList() {
  co_return co_await Http::get(QStringLiteral("/api/user/device"), &DeviceType::fromMap);
}

QCoro::Task<Model<Empty>> DeviceApi::unBind(qlonglong id) {
  // The service takes a list, so a single id goes out as {"ids": [42]}.
  const QVariantMap body{{QStringLiteral("ids"), QVariantList{id}}};
  co_return co_await Http::del(QStringLiteral("/api/user/device"), &emptyConverter, body);
}
