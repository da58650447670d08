#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>

// The version and upgrade dialogs' rules. This client is release 13: a newer `versionId` offers the download,
// and `forceUpdate` 1 leaves no way to close the dialog but the upgrade. The upgrade disconnects the tunnel
// first, then opens the package address outside the client.
class VersionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // One signal per field: the dialogs bind each field separately, and a shared signal re-evaluates every
  // binding while the fields are still being set.
  Q_PROPERTY(int versionId MEMBER m_versionId NOTIFY versionIdChanged)
  Q_PROPERTY(QString versionNo MEMBER m_versionNo NOTIFY versionNoChanged)
  Q_PROPERTY(QString description MEMBER m_description NOTIFY descriptionChanged)
  Q_PROPERTY(QString packageUrl MEMBER m_packageUrl NOTIFY packageUrlChanged)
  Q_PROPERTY(int forceUpdate MEMBER m_forceUpdate NOTIFY forceUpdateChanged)
  Q_PROPERTY(bool newer READ newer NOTIFY versionIdChanged)
  Q_PROPERTY(bool forced READ forced NOTIFY forceUpdateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  static constexpr int kClientRelease = 13;
  using StopLink = std::function<QCoro::Task<void>()>;

  explicit VersionController(QObject *parent = nullptr) : QObject(parent) {}

  bool newer() const { return m_versionId > kClientRelease; }
  // Forced only matters for a newer release: a current client always closes with "OK".
  bool forced() const { return m_forceUpdate == 1; }
  bool busy() const { return m_busy; }

  // `external`: the upgrade dialog asks for an outside application explicitly; the desktop opener always
  // hands the address to the system, so both modes open the same way here.
  Q_INVOKABLE void handleUpgrade(bool external) { handleUpgradeTask(external); }
  QCoro::Task<void> handleUpgradeTask(bool external);

  // The connection controller's stop by default; tests record it.
  static void setStopLink(StopLink stop);

 signals:
  void versionIdChanged();
  void versionNoChanged();
  void descriptionChanged();
  void packageUrlChanged();
  void forceUpdateChanged();
  void busyChanged();

 private:
  int m_versionId = 0;
  QString m_versionNo;
  QString m_description;
  QString m_packageUrl;
  int m_forceUpdate = 2;
  bool m_busy = false;
};
