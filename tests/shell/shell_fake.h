#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTranslator>
#include <QVariantList>

#include "fake_tray.h"

// What the shell's screen tests drive and read: the state the stores would show, the session token, a
// connect operation that takes a while, the language, and a record of every dialog, route and connect
// that the screens asked for.
class ShellFake : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool token MEMBER m_token NOTIFY changed)
  Q_PROPERTY(int connectDelayMs MEMBER m_connectDelayMs NOTIFY changed)
  Q_PROPERTY(int loginRequests READ loginRequests NOTIFY changed)
  Q_PROPERTY(QStringList modals READ modals NOTIFY changed)
  Q_PROPERTY(QStringList routes READ routes NOTIFY changed)
  Q_PROPERTY(QVariantList connectCalls READ connectCalls NOTIFY changed)
  Q_PROPERTY(int fastestSelected READ fastestSelected NOTIFY changed)
  Q_PROPERTY(QStringList trayMenu READ trayMenu NOTIFY changed)
  Q_PROPERTY(QString screenshotDir READ screenshotDir CONSTANT)

 public:
  explicit ShellFake(QQmlEngine *engine);

  // Keys of ShellState::Snapshot; missing keys take the snapshot's defaults.
  Q_INVOKABLE void setState(const QVariantMap &state);
  Q_INVOKABLE void reset();
  // "zh" or "en": loads the English catalogue or removes it, and redraws every text.
  Q_INVOKABLE void setLanguage(const QString &language);
  // Eight days of traffic ending today, in bytes, for the chart.
  Q_INVOKABLE QVariantList sampleTraffic(bool large) const;
  // The eight empty days the session store shows while nobody is signed in.
  Q_INVOKABLE QVariantList emptyTraffic() const;

  int loginRequests() const { return m_loginRequests; }
  QStringList modals() const { return m_modals; }
  QStringList routes() const { return m_routes; }
  QVariantList connectCalls() const { return m_connectCalls; }
  int fastestSelected() const { return m_fastestSelected; }
  QStringList trayMenu() const { return m_tray.menus.isEmpty() ? QStringList() : m_tray.menus.last(); }
  QString screenshotDir() const;
  // A folder under screenshotDir, made when missing.
  Q_INVOKABLE QString screenshotFolder(const QString &name) const;

 signals:
  void changed();

 private:
  QPointer<QQmlEngine> m_engine;
  QTranslator m_en;
  bool m_enInstalled = false;
  bool m_token = false;
  int m_connectDelayMs = 200;
  int m_loginRequests = 0;
  QStringList m_modals;
  QStringList m_routes;
  QVariantList m_connectCalls;
  int m_fastestSelected = 0;
  FakeTray::Log m_tray;
};
