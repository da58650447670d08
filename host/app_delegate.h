#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWindow>

// The application's lifecycle on the desktop: the one main window hides on close and comes back on reopen
// or activation; at termination every tunnel engine process is ended.
class AppDelegate : public QObject {
  Q_OBJECT
 public:
  struct Options {
    // The engine clean-up at termination: the program and its arguments.
    QString killProgram = QStringLiteral("/usr/bin/killall");
    QStringList killArguments = {QStringLiteral("-TERM"), QStringLiteral("embedded_service")};
  };

  explicit AppDelegate(Options options, QObject *parent = nullptr);
  AppDelegate() : AppDelegate(Options{}) {}

  // The window the library handed to the window service, else the application's window named
  // "mainWindow"; none before the UI exists.
  QWindow *mainWindow() const;

  // From now on the main window's close button hides it, and closing it leaves the application running.
  void applicationDidFinishLaunching();
  // Closing the last window leaves the application running (tray icon).
  static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
  static bool applicationSupportsSecureRestorableState() { return true; }
  // Reopen (a second start hands it over): when no window is visible, shows and raises every window.
  bool applicationShouldHandleReopen(bool hasVisibleWindows);
  void applicationDidBecomeActive();
  // Termination: ends the engines.
  void applicationWillTerminate();
  // The close button of the main window: hide instead.
  void windowWillClose(QWindow *window);
  // Runs the kill program and waits for it; a program that cannot start is reported on the console.
  void killAllEmbeddedService();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  Options m_options;
};
