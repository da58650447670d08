#pragma once

#include <QDir>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QQuickItem;
class QQuickWindow;
class QTimer;

// Whole-journey tests drive the real program from a QML script loaded into its own engine. Only a build
// configured with BREVANE_E2E_HOOKS=ON contains this class; there, BREVANE_E2E_SCRIPT=<file.qml> names the
// script. Once the main window exists the script is created with `e2e` (this object) in its context and its
// `run()` is called; its outcome becomes the program's exit status (0 passed, 1 failed).
//
// The script reaches controls by objectName, clicks and types with synthetic events, waits for conditions,
// keeps screenshots in BREVANE_E2E_OUT and runs the local service's admin commands on
// BREVANE_E2E_SERVICE_DATA. BREVANE_E2E_CONTROL_PORT=<port> gives the engine's control API that port instead of
// the deployment's.
class E2eHook : public QObject {
  Q_OBJECT
 public:
  explicit E2eHook(QString script, QObject *parent = nullptr);

  // Starts the hook when the environment asks for it; nothing otherwise.
  static void installFromEnvironment(QObject *parent);

  // The first visible item (or non-visual object) named `name` in the main window, its pop-ups included.
  Q_INVOKABLE QObject *find(const QString &name) const;
  Q_INVOKABLE bool visible(const QString &name) const;
  // Waits until `name` is shown; the item, or an exception in the script after `ms`.
  Q_INVOKABLE QObject *waitFor(const QString &name, int ms = 10000);
  Q_INVOKABLE void waitGone(const QString &name, int ms = 10000);
  // Calls `condition` until it answers true; false after `ms`.
  Q_INVOKABLE bool tryUntil(const QJSValue &condition, int ms = 10000);
  Q_INVOKABLE void wait(int ms);
  // A left click in the middle of the item named `name` (waits for it to be shown).
  Q_INVOKABLE void click(const QString &name);
  Q_INVOKABLE void clickItem(QObject *item);
  // Replaces the text of field `name` (or its inner "<name>Input") by typing `text`.
  Q_INVOKABLE void typeInto(const QString &name, const QString &text);
  Q_INVOKABLE void key(int key);
  // Saves the window as NN-<name>.png in the output folder; the file's path.
  Q_INVOKABLE QString screenshot(const QString &name);
  // `brevane-service admin --data <service data> args...`; its standard output, trimmed.
  Q_INVOKABLE QString admin(const QStringList &args);
  Q_INVOKABLE QString env(const QString &name) const { return qEnvironmentVariable(qPrintable(name)); }
  Q_INVOKABLE void log(const QString &text) const;
  // Every toast text shown since start-up, oldest first.
  Q_INVOKABLE QStringList toasts() const { return m_toasts; }
  // Every address the program asked the system to open (no browser opens while a script runs).
  Q_INVOKABLE QStringList openedUrls() const { return m_urls; }
  // Writes a small PNG (a `colour` square with a ring) in the output folder; its path.
  Q_INVOKABLE QString picture(const QString &name, const QString &colour);
  // What the picture chooser answers next (no file dialog opens while a script runs).
  Q_INVOKABLE void setPickerAnswer(const QStringList &files) { m_pickerAnswer = files; }
  // The port of the engine's inbound, from the engine's log of its latest start (0 when none is logged).
  Q_INVOKABLE int inboundPort() const;
  // Streams from a local destination through the SOCKS5 inbound on `port` until `until` answers true or
  // `ms` pass; the bytes that came through (-1 when the inbound refused the connection).
  Q_INVOKABLE double transfer(int port, int ms, const QJSValue &until = QJSValue());
  // Marks the start of a step in the log.
  Q_INVOKABLE void step(const QString &name);

 private:
  void tryLoad();
  void runScript();
  void fail(const QString &message);
  QQuickItem *itemOf(QObject *object) const;
  // Clicks the item; false when it went away before the press.
  bool press(QObject *object);

  QString m_script;
  QDir m_out;
  QPointer<QQuickWindow> m_window;
  QTimer *m_poll;
  QJSValue m_error;
  int m_shots = 0;
  QStringList m_toasts;
  QStringList m_urls;
  QStringList m_pickerAnswer;
  QString m_step;
  QObject *m_root = nullptr;
};
