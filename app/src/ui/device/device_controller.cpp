/*
 * Keeps the device page's state. getList fetches the bound devices, and split() divides them into
 * this device, the others and the online count, which the properties turn into cards. askUnbind,
 * cancelUnbind and confirmUnbind move through a confirmation held in m_confirmId, then unBindTask
 * sends the request and refetches the list on success. AppConfig changes re-emit changed, so
 * maxDevices follows the loaded configuration.
 */
#include "ui/device/device_controller.h"

#include <QPointer>

#include "api/http.h"
#include "api/user/device_api.h"
#include "store/app_config.h"
#include "utils/ui_port.h"

DeviceController::Split DeviceController::split(const QList<DeviceTypeList> &devices,
                                                const QString &thisDeviceId) {
  Split out;
  bool found = false;
  // Only the first match becomes local, and a later record with the same identifier goes into
  // neither local nor others. Every online record is counted, duplicates included. Example:
  // records A, B, A with thisDeviceId "A" give local = the first A and others = [B].
  for (const DeviceTypeList &d : devices) {
    const bool isThis = !thisDeviceId.isEmpty() && d.deviceId == thisDeviceId;
    if (isThis && !found) {
      out.local = d;
      found = true;
    }
    if (!isThis) out.others << d;
    if (d.online == 1) ++out.connected;
  }
  return out;
}

QString DeviceController::platformPicture(const QString &platform) {
  if (platform == QLatin1String("3")) return QStringLiteral("qrc:/assets/svg_pc/device_mac.svg");
  if (platform == QLatin1String("4")) return QStringLiteral("qrc:/assets/svg_pc/device_pc.svg");
  return QStringLiteral("qrc:/assets/svg_pc/device_phone.svg");
}

QVariantMap DeviceController::card(const DeviceTypeList &d) {
  return {{QStringLiteral("id"), d.id},
          {QStringLiteral("deviceId"), d.deviceId},
          {QStringLiteral("model"), d.model},
          {QStringLiteral("version"), d.version},
          {QStringLiteral("platform"), d.platform},
          {QStringLiteral("online"), d.online == 1},
          {QStringLiteral("picture"), platformPicture(d.platform)}};
}

DeviceController::DeviceController(QObject *parent) : QObject(parent) {
  connect(AppConfig::instance(), &AppConfig::changed, this, &DeviceController::changed);
}

QVariantList DeviceController::others() const {
  QVariantList out;
  for (const DeviceTypeList &d : m_split.others) out << card(d);
  return out;
}

QString DeviceController::maxDevices() const {
  const AppConfig *config = AppConfig::instance();
  return config->loaded() ? QString::number(config->config().maxDeviceNum) : QStringLiteral("-");
}

void DeviceController::open() { getList(); }

QCoro::Task<void> DeviceController::getList() {
  // The page can close while the request is pending; the guard stops the answer from being written
  // into a deleted controller.
  QPointer<DeviceController> self(this);
  const Model<DeviceType> answer = co_await DeviceApi::getDeviceList();
  // A failed request keeps what the page shows.
  if (!self || !answer.ok()) co_return;
  m_split = split(answer.data.list, Http::deviceId());
  emit changed();
}

void DeviceController::askUnbind(qlonglong id) {
  // Zero is the "nothing asked" value, so it cannot be asked for. While an unbind is under way,
  // the pending id stays fixed.
  if (id == 0 || m_unbinding) return;
  m_confirmId = id;
  emit changed();
}

void DeviceController::cancelUnbind() {
  if (m_unbinding) return;
  m_confirmId = 0;
  emit changed();
}

void DeviceController::confirmUnbind() { unBindTask(); }

QCoro::Task<void> DeviceController::unBindTask() {
  // m_unbinding is set before the await, so a second confirm returns here until the answer
  // arrives.
  if (m_unbinding || m_confirmId == 0) co_return;
  m_unbinding = true;
  emit changed();
  QPointer<DeviceController> self(this);
  const Model<Empty> answer = co_await DeviceApi::unBind(m_confirmId);
  if (!self) co_return;
  m_unbinding = false;
  m_confirmId = 0;
  emit changed();
  // Only code 200 refetches the list. Otherwise the service's message, if it sent one, is toasted,
  // and the shown list stays as it was.
  if (answer.code == 200) {
    getList();
  } else if (!answer.msg.isEmpty()) {
    UiPort::instance()->toast(answer.msg);
  }
}
