#include "ui/startup/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "envs/envs.h"
#include "platform/log.h"
#include "platform/single_instance.h"
#include "platform/start_trace.h"
#include "platform/window_manager.h"
#include "ui/theme.h"

#include <qcoro/qcorosignal.h>

namespace {
std::function<QCoro::Task<void>()> &engineCleanup() {
  static std::function<QCoro::Task<void>()> hook;
  return hook;
}
std::function<void()> &storeRegistration() {
  static std::function<void()> hook;
  return hook;
}
std::function<void(const QString &)> &stepObserver() {
  static std::function<void(const QString &)> observer;
  return observer;
}

constexpr qreal kWidth = 1400;
constexpr qreal kHeight = 900;
constexpr qreal kHighDensityFactor = 1.001;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
constexpr int kRasterThreads = 2;

// Whether LP_NUM_THREADS is the program's own default (to be taken back once the driver has read it).
bool &rasterThreadsDefaulted() {
  static bool defaulted = false;
  return defaulted;
}
}  // namespace

Startup::Startup() : Startup(Options()) {}

Startup::Startup(Options options) : m_options(std::move(options)) {}

Startup::~Startup() = default;

void Startup::setEngineCleanup(std::function<QCoro::Task<void>()> hook) { engineCleanup() = std::move(hook); }
void Startup::setStoreRegistration(std::function<void()> hook) { storeRegistration() = std::move(hook); }
void Startup::setStepObserver(std::function<void(const QString &)> observer) {
  stepObserver() = std::move(observer);
}

void Startup::step(const char *name) {
  StartTrace::mark((QByteArray("step-") + name).constData());
  if (stepObserver()) stepObserver()(QString::fromLatin1(name));
}

QString Startup::platform() const {
  return m_options.platform.isEmpty() ? Envs::platform() : m_options.platform;
}

void Startup::prepareEnvironment() {
  // The user's scale and font-DPI settings would enlarge every text; the designs are drawn at scale 1.
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_FONT_DPI");
  qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  chooseRenderer();
  limitTextureAtlas();
  limitRasterThreads();
}

void Startup::chooseRenderer() {
  // With no GPU, OpenGL is Mesa's software rasteriser: it compiles every shader with LLVM, keeps a
  // GPU's buffers in the process and redraws the whole window for every change. Qt Quick's own software
  // renderer paints only what changed with the raster engine: on such a machine the window comes up in
  // less than half the time, with half the memory and a third of the CPU, and looks the same (the few
  // shader pieces have drawn stand-ins).
  if (drawsInSoftware(hasRenderNode())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool Startup::hasRenderNode(const QString &driDir) {
  return !QDir(driDir)
              .entryList({QStringLiteral("renderD*")}, QDir::Files | QDir::System | QDir::NoDotAndDotDot)
              .isEmpty();
}

bool Startup::drawsInSoftware(bool renderNode) {
#ifdef Q_OS_LINUX
  for (const char *name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
    if (qEnvironmentVariableIsSet(name)) return false;
  return !renderNode;
#else
  Q_UNUSED(renderNode);
  return false;
#endif
}

void Startup::limitTextureAtlas() {
  // Qt Quick packs small pictures into one texture sized after the window (2048 x 1024 for 1400 x 900) and
  // keeps it for the window's life; the pages' icons and flags fill a fraction of it. A smaller one holds
  // them, and any picture that no longer fits gets a texture of its own, drawn the same. Settings the user
  // made win.
  if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH")) qputenv("QSG_ATLAS_WIDTH", QByteArray::number(kAtlasWidth));
  if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
    qputenv("QSG_ATLAS_HEIGHT", QByteArray::number(kAtlasHeight));
}

void Startup::limitRasterThreads() {
  // Where the window is drawn in software (Mesa's llvmpipe, e.g. a virtual machine or a remote display), the
  // driver starts a drawing thread per core, each with its own tiles and stack, for a window that stays
  // still most of the time. Two draw its frames as fast here, with less CPU spent. A GPU driver does not read
  // the variable. Settings the user made win.
  if (qEnvironmentVariableIsSet("LP_NUM_THREADS")) return;
  qputenv("LP_NUM_THREADS", QByteArray::number(kRasterThreads));
  rasterThreadsDefaulted() = true;
}

void Startup::releaseRasterThreads() {
  // The driver reads the variable once, when the first drawing context opens; programs started later (a
  // browser for a link) inherit the environment and keep their own number of threads.
  if (!rasterThreadsDefaulted()) return;
  qunsetenv("LP_NUM_THREADS");
  rasterThreadsDefaulted() = false;
}

void Startup::configureApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Brevane"));
  QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
  substituteFonts();
  QFont font(QStringLiteral("Alibaba PuHuiTi"));
  QGuiApplication::setFont(font);
}

void Startup::substituteFonts() {
  // Every text style asks for "Alibaba PuHuiTi"; where that family is not installed the CJK face that
  // Debian ships draws both scripts.
  QFont::insertSubstitutions(
      QStringLiteral("Alibaba PuHuiTi"),
      {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Sans")});
}

QSizeF Startup::windowSize(qreal devicePixelRatio) {
  const qreal factor = devicePixelRatio > 1 ? kHighDensityFactor : 1.0;
  return {kWidth * factor, kHeight * factor};
}

void Startup::swapUpgrader(const QString &directory) {
  const QDir dir(directory);
  const QString fresh = dir.filePath(QStringLiteral("Upgrader_new.exe"));
  const QString current = dir.filePath(QStringLiteral("Upgrader.exe"));
  if (!QFile::exists(fresh)) return;
  if (QFile::exists(current)) QFile::remove(current);  // a failure still lets the rename be tried
  QFile::rename(fresh, current);
}

bool Startup::singleInstance() {
  if (platform() != QLatin1String("4")) return true;
  step("singleInstance");
  m_instance = new SingleInstance(QStringLiteral("brevaneVPN"), QCoreApplication::instance());
  QObject::connect(m_instance, &SingleInstance::messageReceived, m_instance,
                   [](const QByteArray &message) { Log::console(QString::fromUtf8(message)); });
  return m_instance->acquire(m_options.arguments.join(QLatin1Char(' ')).toUtf8());
}

void Startup::preinit() {
  step("preinit");
  // Portrait-only orientation concerns phones; a desktop window has none to set.
  const QString code = platform();
  if (code != QLatin1String("3") && code != QLatin1String("4")) return;
  WindowManager &windows = WindowManager::instance();
  windows.ensureInitialized();
  QScreen *screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  windows.waitUntilReadyToShow({windowSize(ratio), Qt::AlignTop | Qt::AlignHCenter}, [] {
    WindowManager::instance().show();
    WindowManager::instance().focus();
  });
}

void Startup::update0() {
  step("update0");
  swapUpgrader(m_options.executableDir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : m_options.executableDir);
}

QCoro::Task<void> Startup::init() {
  step("init");
  QTimer *gate = m_firstFrame.data();
  if (gate && gate->isActive()) {
    const auto signal = &QTimer::timeout;
    co_await qCoro(gate, signal);
  }
  if (m_firstFrame) m_firstFrame->deleteLater();
  if (engineCleanup()) co_await engineCleanup()();
}

void Startup::registerStores() {
  step("registerStores");
  if (storeRegistration()) storeRegistration()();
}

bool Startup::loadTheme(QString *error) {
  step("loadTheme");
  return Theme::instance()->load(m_options.themePath, QStringLiteral("purple"), error);
}

bool Startup::startUi(QQmlApplicationEngine &engine, QString *error) {
  step("ui");
  QStringList warnings;
  const QMetaObject::Connection collect =
      QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &list) {
        for (const QQmlError &e : list) warnings << e.toString();
      });
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.load(m_options.mainQml);
  StartTrace::mark("ui-loaded");
  QObject::disconnect(collect);
  if (engine.rootObjects().isEmpty()) {
    if (error) {
      *error = QStringLiteral("cannot load %1: %2")
                   .arg(m_options.mainQml.toString(), warnings.join(QStringLiteral("; ")));
    }
    return false;
  }
  if (auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst())) {
    WindowManager::instance().attach(window);
  }
  if (auto *quick = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
    // Step 8 waits for this: the first frame, or the limit for a window that is not drawn.
    auto *gate = new QTimer(QCoreApplication::instance());
    gate->setSingleShot(true);
    gate->start(kFirstFrameWaitMs);
    m_firstFrame = gate;
    // Queued to this thread: the signal comes from the render thread.
    QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [gate = QPointer<QTimer>(gate)] {
          releaseRasterThreads();
          if (gate && gate->isActive()) gate->start(0);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  } else {
    releaseRasterThreads();
  }
  return true;
}

QCoro::Task<int> Startup::run(QQmlApplicationEngine &engine) {
  if (!singleInstance()) co_return 0;
  preinit();
  update0();
  registerStores();
  if (!loadTheme(&m_error)) {
    Log::console(QStringLiteral("Start-up failed: ") + m_error);
    co_return 1;
  }
  if (!startUi(engine, &m_error)) {
    Log::console(QStringLiteral("Start-up failed: ") + m_error);
    co_return 1;
  }
  m_uiStarted = true;
  m_cleanup = std::make_unique<QCoro::Task<void>>(init());
  co_return 0;
}
