#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "records/device_type_list.h"

// The device page's state: this device (found by the identifier this client sends as its "deviceId"
// header), the other bound devices, how many are connected against the configured maximum, and the unbind
// confirmation. Created by the page; answers that arrive after the page went are dropped.
class DeviceController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Cards are maps: id, deviceId, model, version, platform, online (bool), picture (qrc path).
  Q_PROPERTY(QVariantMap local READ local NOTIFY changed)
  Q_PROPERTY(QVariantList others READ others NOTIFY changed)
  Q_PROPERTY(int connectedCount READ connectedCount NOTIFY changed)
  // The configured maximum, or "-" while the application configuration has not been loaded.
  Q_PROPERTY(QString maxDevices READ maxDevices NOTIFY changed)
  Q_PROPERTY(bool confirmOpen READ confirmOpen NOTIFY changed)
  Q_PROPERTY(bool unbinding READ unbinding NOTIFY changed)

 public:
  struct Split {
    DeviceTypeList local;          // the empty record when no listed device is this one
    QList<DeviceTypeList> others;  // in the service's order
    int connected = 0;             // this one included
  };
  // Sorts the listed devices by the local identifier. An empty identifier (the system reports none)
  // matches no device: it cannot tell one device from another.
  static Split split(const QList<DeviceTypeList> &devices, const QString &thisDeviceId);
  // Picture by platform code: "3" a Mac computer, "4" a PC, anything else a phone.
  static QString platformPicture(const QString &platform);
  static QVariantMap card(const DeviceTypeList &device);

  explicit DeviceController(QObject *parent = nullptr);

  QVariantMap local() const { return card(m_split.local); }
  QVariantList others() const;
  int connectedCount() const { return m_split.connected; }
  QString maxDevices() const;
  bool confirmOpen() const { return m_confirmId != 0; }
  bool unbinding() const { return m_unbinding; }

  // Fetches the list (on opening and after an unbind).
  Q_INVOKABLE void open();
  // The card's "Unbind": asks first.
  Q_INVOKABLE void askUnbind(qlonglong id);
  Q_INVOKABLE void cancelUnbind();
  // "Confirm": unbinds the asked device; a second press while the first is under way sends nothing.
  Q_INVOKABLE void confirmUnbind();

  QCoro::Task<void> getList();
  QCoro::Task<void> unBindTask();

 signals:
  void changed();

 private:
  Split m_split;
  qlonglong m_confirmId = 0;
  bool m_unbinding = false;
};
