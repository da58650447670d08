#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include "records/traffic_stat_type_list.h"

// The connection history dialog: requests the history once it opens; the records keep the service's order
// (maps with the service's keys, as the chart and the table read them). Any failure leaves the list empty.
class ConnLogController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantList records READ records NOTIFY changed)

 public:
  explicit ConnLogController(QObject *parent = nullptr) : QObject(parent) {}

  static QVariantList toVariantList(const QList<TrafficStatTypeList> &records);

  bool loading() const { return m_loading; }
  QVariantList records() const { return m_records; }

  Q_INVOKABLE void open();
  QCoro::Task<void> load();

 signals:
  void changed();

 private:
  bool m_loading = false;
  QVariantList m_records;
};
