#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariantMap>

#include "stand_in_server.h"

// What the node screen tests drive from outside QML: the loopback service with the seeded catalogue, the
// signed-in user, the region, the speed table, a running connection on a scripted engine, and window grabs.
class NodesTestSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)

 public:
  explicit NodesTestSupport(QObject *parent = nullptr);

  // Fresh stores and preferences, the catalogue and groups served again (`groups` false: the group list
  // fails), the catalogue loaded into the node store; `done` is emitted when it is there.
  Q_INVOKABLE void reset(bool groups = true);
  // Signs in a user of `vipType` (0: signed out).
  Q_INVOKABLE void signIn(int vipType);
  // "" is the region that could not be found.
  Q_INVOKABLE void setRegion(const QString &code);
  // The fixture's speeds (node id -> ms) as the measurement would leave them.
  Q_INVOKABLE void seedSpeeds();
  Q_INVOKABLE void setConnected(bool on);
  Q_INVOKABLE void selectStored(int nodeId, const QString &countryCode);
  Q_INVOKABLE bool prefBool(const QString &key) const;
  Q_INVOKABLE bool hasPref(const QString &key) const;
  Q_INVOKABLE int requestsFor(const QString &path) const;
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const;
  QString screenshotDir() const;

 signals:
  void done();

 private:
  StandInServer m_service;
  QVariantMap m_fixture;
};
