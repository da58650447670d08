#include <qcoro/qcorotimer.h>

#include <QApplication>
#include <QFontInfo>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <optional>
#include <QWindow>
#include <QtTest>

#include "platform/log.h"
#include "platform/window_manager.h"
#include "ui/startup/startup.h"

namespace {
void writeFile(const QString &path, const QByteArray &content) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(content);
}
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
}  // namespace

class TstStartup : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QStringList m_steps;
  QStringList m_console;

  // A stand-in for the first screen: hidden until the window manager shows it.
  QUrl testQml() const { return QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Probe.qml"))); }

  Startup::Options options(const QString &platform) const {
    Startup::Options o;
    o.platform = platform;
    o.executableDir = m_dir.filePath(QStringLiteral("bin"));
    o.mainQml = testQml();
    return o;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
    writeFile(m_dir.filePath(QStringLiteral("Probe.qml")),
              "import QtQuick\nimport QtQuick.Window\nWindow { objectName: \"probe\"; visible: false }\n");
    Log::setSink([this](Log::Kind kind, const QString &line) {
      if (kind == Log::Kind::Console) m_console << line;
    });
    Startup::setStepObserver([this](const QString &name) { m_steps << name; });
  }

  void init() {
    m_steps.clear();
    m_console.clear();
    WindowManager::instance().reset();
    Startup::setEngineCleanup({});
    Startup::setStoreRegistration({});
  }

  // The environment asked for 150 % (scale factor and font DPI); main() runs prepareEnvironment() before
  // the application object exists, so every text is still drawn at scale 1.
  void textScaleFixedAtOne() {
    QVERIFY(qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"));
    QVERIFY(qEnvironmentVariableIsEmpty("QT_FONT_DPI"));
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    QFont twelvePoint(QStringLiteral("Alibaba PuHuiTi"));
    twelvePoint.setPointSize(12);
    QCOMPARE(QFontInfo(twelvePoint).pixelSize(), 16);  // 12 pt at 96 dpi, not at 144
  }

  void applicationFont() {
    Startup::configureApplication();
    QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Alibaba PuHuiTi"));
    const QString drawnWith = QFontInfo(QGuiApplication::font()).family();
    QVERIFY2(drawnWith.startsWith(QStringLiteral("Noto Sans CJK")) ||
                 drawnWith.startsWith(QStringLiteral("Noto Sans SC")),
             qPrintable(drawnWith));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Brevane"));
  }

  // The renderer's defaults the program sets for itself (texture atlas, software drawing threads): each one
  // only where the environment names none; a value the user set is kept as it is, an empty one included.
  // main() has already run prepareEnvironment(), so a default may be in place when a row begins.
  void rendererDefaults_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("expected");
    const QList<QPair<QByteArray, QByteArray>> defaults = {
        {"QSG_ATLAS_WIDTH", "1024"}, {"QSG_ATLAS_HEIGHT", "512"}, {"LP_NUM_THREADS", "2"}};
    for (const auto &[name, value] : defaults) {
      QTest::newRow(name + " unset") << name << false << QByteArray() << value;
      QTest::newRow(name + " set by the user") << name << true << QByteArray("7") << QByteArray("7");
      QTest::newRow(name + " set empty") << name << true << QByteArray("") << QByteArray("");
    }
  }

  void rendererDefaults() {
    QFETCH(QByteArray, name);
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, expected);
    const bool wasSet = qEnvironmentVariableIsSet(name.constData());
    const QByteArray before = qgetenv(name.constData());
    const auto restore = qScopeGuard([&] {
      if (wasSet)
        qputenv(name.constData(), before);
      else
        qunsetenv(name.constData());
    });
    if (userSet)
      qputenv(name.constData(), userValue);
    else
      qunsetenv(name.constData());
    Startup::limitTextureAtlas();
    Startup::limitRasterThreads();
    QVERIFY(qEnvironmentVariableIsSet(name.constData()));
    QCOMPARE(qgetenv(name.constData()), expected);
    // Once the window has drawn, the drawing threads' default leaves the environment (programs started
    // later get the user's); a value the user set stays, and so do the atlas sizes.
    Startup::releaseRasterThreads();
    if (name == "LP_NUM_THREADS" && !userSet) {
      QVERIFY(!qEnvironmentVariableIsSet(name.constData()));
    } else {
      QCOMPARE(qgetenv(name.constData()), expected);
    }
  }

  // The renderer: Qt Quick's software renderer only on a machine without a GPU (no render node among the
  // drawing devices), and never where the environment names a renderer itself, whatever it names.
  void softwareRenderer_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QByteArray>("userVariable");
    QTest::addColumn<bool>("software");
    const QStringList none;
    const QStringList gpu{QStringLiteral("card0"), QStringLiteral("renderD128")};
    // A display-only adapter (a virtual machine's, or firmware's frame buffer) has a card but no render node.
    const QStringList displayOnly{QStringLiteral("card0")};
    QTest::newRow("no devices") << none << QByteArray() << true;
    QTest::newRow("display adapter only") << displayOnly << QByteArray() << true;
    QTest::newRow("GPU") << gpu << QByteArray() << false;
    for (const QByteArray name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
      QTest::newRow("no devices, " + name + " set") << none << name << false;
      QTest::newRow("GPU, " + name + " set") << gpu << name << false;
    }
  }
  void softwareRenderer() {
    QFETCH(QStringList, devices);
    QFETCH(QByteArray, userVariable);
    QFETCH(bool, software);
    QTemporaryDir dri;
    QVERIFY(dri.isValid());
    for (const QString &device : devices) {
      QFile file(dri.filePath(device));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QList<QPair<QByteArray, std::optional<QByteArray>>> saved;
    for (const QByteArray name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
      saved.append({name, qEnvironmentVariableIsSet(name.constData())
                              ? std::optional<QByteArray>(qgetenv(name.constData()))
                              : std::nullopt});
      qunsetenv(name.constData());
    }
    const auto restore = qScopeGuard([&] {
      for (const auto &[name, value] : saved)
        value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    });
    if (!userVariable.isEmpty()) qputenv(userVariable.constData(), "rhi");
    QCOMPARE(Startup::drawsInSoftware(Startup::hasRenderNode(dri.path())), software);
    // A folder that does not exist (no DRM at all) counts as no GPU.
    QVERIFY(!Startup::hasRenderNode(dri.filePath(QStringLiteral("missing"))));
  }

  void windowSize_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("ratio 1") << 1.0 << QSizeF(1400, 900);
    QTest::newRow("ratio 2") << 2.0 << QSizeF(1401.4, 900.9);
    QTest::newRow("ratio 1.25") << 1.25 << QSizeF(1401.4, 900.9);
    QTest::newRow("ratio below 1") << 0.75 << QSizeF(1400, 900);
  }

  void windowSize() {
    QFETCH(qreal, ratio);
    QFETCH(QSizeF, expected);
    const QSizeF size = Startup::windowSize(ratio);
    QVERIFY2(qFuzzyCompare(size.width(), expected.width()) && qFuzzyCompare(size.height(), expected.height()),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
  }

  void upgraderSwap_data() {
    QTest::addColumn<QByteArray>("fresh");    // content of Upgrader_new.exe; "-" absent, "/" a directory
    QTest::addColumn<QByteArray>("current");  // content of Upgrader.exe
    QTest::addColumn<QByteArray>("freshAfter");
    QTest::addColumn<QByteArray>("currentAfter");
    const QByteArray absent("<absent>");
    QTest::newRow("new only: renamed") << QByteArray("v2") << QByteArray("-") << absent << QByteArray("v2");
    QTest::newRow("both: old replaced") << QByteArray("v2") << QByteArray("v1") << absent << QByteArray("v2");
    QTest::newRow("neither: nothing") << QByteArray("-") << QByteArray("-") << absent << absent;
    QTest::newRow("old only: kept") << QByteArray("-") << QByteArray("v1") << absent << QByteArray("v1");
    // The delete fails (a directory stands where the old file should be); the rename is still tried,
    // fails too, and start-up goes on.
    QTest::newRow("delete fails") << QByteArray("v2") << QByteArray("/") << QByteArray("v2")
                                  << QByteArray("<dir>");
  }

  void upgraderSwap() {
    QFETCH(QByteArray, fresh);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, freshAfter);
    QFETCH(QByteArray, currentAfter);
    QTemporaryDir dir;
    const QString freshPath = dir.filePath(QStringLiteral("Upgrader_new.exe"));
    const QString currentPath = dir.filePath(QStringLiteral("Upgrader.exe"));
    if (fresh != "-") writeFile(freshPath, fresh);
    if (current == "/") {
      QVERIFY(QDir().mkpath(currentPath + QStringLiteral("/keep")));
    } else if (current != "-") {
      writeFile(currentPath, current);
    }

    Startup::swapUpgrader(dir.path());

    QCOMPARE(readFile(freshPath), freshAfter);
    QCOMPARE(QFileInfo(currentPath).isDir() ? QByteArray("<dir>") : readFile(currentPath), currentAfter);
  }

  // Each step finishes before the next begins; the engine clean-up comes last, once the UI is up, and the
  // sequence does not wait for it: a clean-up that takes its time (an engine program that hangs) does not
  // keep the window away. It still sees the upgrader swapped and the window options set.
  void sequenceOrder() {
    writeFile(m_dir.filePath(QStringLiteral("bin/Upgrader_new.exe")), "v2");
    QStringList events;
    Startup::setEngineCleanup([&]() -> QCoro::Task<void> {
      events << QStringLiteral("cleanup:start");
      if (QFile::exists(m_dir.filePath(QStringLiteral("bin/Upgrader.exe"))))
        events << QStringLiteral("swapped");
      if (WindowManager::instance().window()) events << QStringLiteral("window there");
      co_await QCoro::sleepFor(std::chrono::milliseconds(300));
      events << QStringLiteral("cleanup:end");
    });
    Startup::setStoreRegistration([&] { events << QStringLiteral("stores"); });

    Startup startup(options(QStringLiteral("3")));
    QQmlApplicationEngine engine;
    const int code = QCoro::waitFor(startup.run(engine));
    QCOMPARE(code, 0);
    QVERIFY(startup.uiStarted());
    QCOMPARE(m_steps, (QStringList{"preinit", "update0", "registerStores", "loadTheme", "ui", "init"}));
    // The clean-up's processes wait for the window's first frame (or the limit when none comes).
    QCOMPARE(events, (QStringList{"stores"}));
    QVERIFY(startup.cleanup());
    QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList{"stores", "cleanup:start", "swapped", "window there"}),
                              Startup::kFirstFrameWaitMs + 5000);
    QCoro::waitFor(*startup.cleanup());
    QCOMPARE(events.last(), QStringLiteral("cleanup:end"));

    // Shown once ready, at its size, at the top centre of the screen.
    QWindow *window = WindowManager::instance().window();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QStringLiteral("probe"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(1400, 900));
    const QRect area = window->screen()->availableGeometry();
    QCOMPARE(window->framePosition().y(), area.top());
    QCOMPARE(window->frameGeometry().center().x(), area.center().x());
  }

  void noWindowSetUpOnPhones_data() {
    QTest::addColumn<QString>("platform");
    QTest::newRow("1") << QStringLiteral("1");
    QTest::newRow("2") << QStringLiteral("2");
  }

  void noWindowSetUpOnPhones() {
    QFETCH(QString, platform);
    Startup startup(options(platform));
    QQmlApplicationEngine engine;
    QCOMPARE(QCoro::waitFor(startup.run(engine)), 0);
    QCOMPARE(m_steps.first(), QStringLiteral("preinit"));
    QVERIFY(!WindowManager::instance().isInitialized());
    QVERIFY(!WindowManager::instance().pendingOptions());
    QVERIFY(!WindowManager::instance().isVisible());
  }

  // A window that is never drawn (phones: nothing shows it here) still gets its engine clean-up, once the
  // wait for the first frame runs out.
  void cleanupBeginsWithoutAFrame() {
    bool begun = false;
    Startup::setEngineCleanup([&]() -> QCoro::Task<void> {
      begun = true;
      co_return;
    });
    Startup startup(options(QStringLiteral("1")));
    QQmlApplicationEngine engine;
    QCOMPARE(QCoro::waitFor(startup.run(engine)), 0);
    QVERIFY(!WindowManager::instance().isVisible());
    QVERIFY(!begun);
    QVERIFY(startup.cleanup());
    QCoro::waitFor(*startup.cleanup());
    QVERIFY(begun);
  }

  void missingThemeEndsStartUp() {
    Startup::Options o = options(QStringLiteral("3"));
    o.themePath = m_dir.filePath(QStringLiteral("missing/purple.json"));
    Startup startup(o);
    QQmlApplicationEngine engine;
    const int code = QCoro::waitFor(startup.run(engine));
    QVERIFY(code != 0);
    QVERIFY(!startup.uiStarted());
    QVERIFY(engine.rootObjects().isEmpty());
    QCOMPARE(m_steps.last(), QStringLiteral("loadTheme"));
    QVERIFY2(startup.error().contains(QStringLiteral("missing/purple.json")), qPrintable(startup.error()));
    QCOMPARE(m_console.filter(QStringLiteral("Start-up failed: ")).size(), 1);
  }

  void theRealScreensAreInTheLibrary() {
    QVERIFY(QFile::exists(QStringLiteral(":/qt/qml/Brevane/Main.qml")));
    QVERIFY(QFile::exists(QStringLiteral(":/assets/theme/purple.json")));
  }

  // Platform "4": the first start holds the instance; a second start hands its arguments over and ends
  // without a window. On "3" the step is not run at all (sequenceOrder has no "singleInstance").
  void singleInstanceOnWindows() {
    Startup first(options(QStringLiteral("4")));
    QQmlApplicationEngine engine;
    QCOMPARE(QCoro::waitFor(first.run(engine)), 0);
    QVERIFY(first.uiStarted());
    QCOMPARE(m_steps.first(), QStringLiteral("singleInstance"));

    m_steps.clear();
    Startup::Options o = options(QStringLiteral("4"));
    o.arguments = QStringList{QStringLiteral("brevaneVPN"), QStringLiteral("--from-second")};
    Startup second(o);
    QQmlApplicationEngine engine2;
    QCOMPARE(QCoro::waitFor(second.run(engine2)), 0);
    QVERIFY(!second.uiStarted());
    QCOMPARE(m_steps, QStringList{QStringLiteral("singleInstance")});
    QVERIFY(engine2.rootObjects().isEmpty());
    QTRY_VERIFY(m_console.contains(QStringLiteral("brevaneVPN --from-second")));
  }
};

int main(int argc, char **argv) {
  Startup::prepareEnvironment();
  QApplication app(argc, argv);
  TstStartup test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
