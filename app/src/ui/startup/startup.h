#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QQmlApplicationEngine;
class SingleInstance;

// The start-up sequence of the client, strictly in order, each step finished before the next begins:
//   1 toolkit binding (appMain: environment, QApplication, application settings)
//   2 single instance ("4" only)
//   3 preinit: window size and alignment, shown once ready ("3" and "4")
//   4 update0: swap in a downloaded upgrader
//   5 store registration
//   6 loadTheme: a theme that cannot be read ends start-up with that error
//   7 the UI
//   8 init: stop any engine left from an earlier run. Begun once the UI is up and not waited for: the window
//     shows whatever the engine program does; starting an engine waits for this clean-up (Tunvex::cleaned).
//     Its processes start once the window has drawn its first frame (at most kFirstFrameWaitMs after the UI
//     loaded): starting a child process costs the main thread a fork and the wait for its exec.
class Startup {
 public:
  struct Options {
    QString platform;       // "" = Envs::platform()
    QString executableDir;  // "" = the directory of the running program
    QString themePath = QStringLiteral(":/assets/theme/purple.json");
    QUrl mainQml = QUrl(QStringLiteral("qrc:/qt/qml/Brevane/Main.qml"));
    QStringList arguments;  // handed to a running instance by a second start ("4")
  };

  Startup();
  explicit Startup(Options options);
  ~Startup();

  // Steps 2 to 8. 0 when the UI runs; otherwise the exit code (a second instance ends with 0 too, and
  // then `uiStarted()` is false). Completes with step 7; step 8 then runs on in the event loop.
  QCoro::Task<int> run(QQmlApplicationEngine &engine);
  bool uiStarted() const { return m_uiStarted; }
  QString error() const { return m_error; }
  // Step 8 while it runs; null before it began.
  QCoro::Task<void> *cleanup() { return m_cleanup.get(); }

  // The individual steps.
  bool singleInstance();
  void preinit();
  void update0();
  QCoro::Task<void> init();
  void registerStores();
  // How long step 8 waits for the window's first frame before it begins anyway (a window that is never
  // drawn, e.g. started hidden).
  static constexpr int kFirstFrameWaitMs = 1000;
  bool loadTheme(QString *error);
  bool startUi(QQmlApplicationEngine &engine, QString *error);

  // Before the QApplication exists: every text at scale 1, whatever scale the user's environment asks for.
  static void prepareEnvironment();
  // Qt Quick's software renderer on a machine with no GPU, unless the environment picks a renderer.
  static void chooseRenderer();
  // Whether `driDir` (the kernel's drawing devices) holds a render node, i.e. the machine has a GPU driver.
  static bool hasRenderNode(const QString &driDir = QStringLiteral("/dev/dri"));
  // The choice itself: software where there is no render node and the environment names no renderer
  // (QT_QUICK_BACKEND, QMLSCENE_DEVICE, QSG_RHI_BACKEND); on Linux only.
  static bool drawsInSoftware(bool renderNode);
  // Qt Quick's texture atlas at 1024 x 512 pixels unless the environment sets its size.
  static void limitTextureAtlas();
  // The software OpenGL driver's drawing threads at 2 unless the environment sets their number.
  static void limitRasterThreads();
  // Takes that default out of the environment again once the window has drawn (children inherit the user's).
  static void releaseRasterThreads();
  // After it exists: names (preferences, cache and credential paths derive from them) and fonts.
  static void configureApplication();
  // The face that stands in for the designs' font; before any text is laid out.
  static void substituteFonts();
  // 1400 × 900 logical pixels, each × 1.001 when the device pixel ratio is above 1.
  static QSizeF windowSize(qreal devicePixelRatio);
  // The upgrader swap in `directory`; every failure is ignored, each step by itself.
  static void swapUpgrader(const QString &directory);

  // Hooks the later pieces set before start-up runs.
  // Step 8: stops any engine a previous run left behind (the engine control's clean-up).
  static void setEngineCleanup(std::function<QCoro::Task<void>()> hook);
  // Step 6: creates or registers the application-wide stores, in their order.
  static void setStoreRegistration(std::function<void()> hook);
  // Sees the name of every step as it begins ("singleInstance", "preinit", "update0", "init",
  // "registerStores", "loadTheme", "ui"), for diagnosis and tests.
  static void setStepObserver(std::function<void(const QString &)> observer);

 private:
  void step(const char *name);
  QString platform() const;

  Options m_options;
  bool m_uiStarted = false;
  QString m_error;
  SingleInstance *m_instance = nullptr;
  std::unique_ptr<QCoro::Task<void>> m_cleanup;
  // Fires once the window has drawn its first frame, or kFirstFrameWaitMs after the UI loaded.
  QPointer<QTimer> m_firstFrame;
};
