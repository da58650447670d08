#pragma once

#include <qcoro/qcorotask.h>

#include <QMetaObject>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <chrono>

// The logic of the endpoint detection screen: wait for a network, probe the base addresses one after
// another, keep the first that answers, learn the public address, refresh the address list, report the
// failed addresses and the first install, then leave for "/app_loader" or "/api_error_render".
// Created by the screen; starts by itself when the screen is complete. Each screen runs one detection.
class ApiDetectController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(Stage stage READ stage NOTIFY changed)
  Q_PROPERTY(QString chosenApi READ chosenApi NOTIFY changed)
  Q_PROPERTY(QStringList failedApis READ failedApis NOTIFY changed)

 public:
  enum Stage {
    // No connection yet; left when the system reports one.
    WaitingForNetwork,
    // Probing the addresses in order.
    Probing,
    // Sending the failure report.
    Reporting,
    // The route change was requested.
    Left,
  };
  Q_ENUM(Stage)

  explicit ApiDetectController(QObject *parent = nullptr);
  ~ApiDetectController() override;

  void classBegin() override {}
  void componentComplete() override { start(); }

  // Asks for the connectivity state and follows its changes.
  Q_INVOKABLE void start();

  QCoro::Task<void> initApp();
  QCoro::Task<void> checkApi();
  QCoro::Task<void> reportErrorApi();
  void go();

  Stage stage() const { return m_stage; }
  QString chosenApi() const { return m_chosenApi; }
  QStringList failedApis() const { return m_failedApis; }

  // Reports the installation once per installation (again after every failed attempt).
  static QCoro::Task<void> appInstallReport();
  // The device's public address from the lookup service, else from the service; "" when both fail.
  static QCoro::Task<QString> getPublicIp();
  // The limit on each probe on top of the transport's own (5 s).
  static void setProbeLimit(std::chrono::milliseconds limit);

 signals:
  void changed();
  void finished();

 private:
  void setStage(Stage stage);

  QString m_chosenApi;
  QStringList m_failedApis;
  bool m_started = false;
  bool m_subscribed = false;
  Stage m_stage = WaitingForNetwork;
  QMetaObject::Connection m_connectivity;
};
