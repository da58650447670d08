#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QVariantMap>

#include "records/version_type.h"

// The latest release record, read once at start-up and compared by the update prompts.
class AppVersionData : public QObject {
  Q_OBJECT
  Q_PROPERTY(VersionType versionData READ versionData NOTIFY changed)
  // The same record as a map: screens read its texts from here, since Qt 6.4 handed QML this record's text
  // fields empty when read through the value type (its numbers were right).
  Q_PROPERTY(QVariantMap versionMap READ versionMap NOTIFY changed)

 public:
  static AppVersionData *instance();

  // Starts from the empty record and takes the service's; does not notify.
  QCoro::Task<VersionType> init();
  VersionType versionData() const { return m_versionData; }
  QVariantMap versionMap() const { return m_versionData.toMap(); }

 signals:
  void changed();

 private:
  explicit AppVersionData(QObject *parent = nullptr) : QObject(parent) {}
  VersionType m_versionData;
};
