#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

#include "platform/preferences.h"
#include "store/locale_provider.h"
#include "ui/bindings/store_bindings.h"
#include "ui/setting/setting_modal_controller.h"
#include "ui/wiring.h"

// What the screen tests need from outside QML: the preferences file, the language store's engine, and
// window grabs (popups live on the window's overlay, outside any test item).
class TestSupport : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE QString pref(const QString &key) const { return Preferences::instance().getString(key); }
  Q_INVOKABLE bool hasPref(const QString &key) const { return Preferences::instance().contains(key); }
  Q_INVOKABLE void removePref(const QString &key) { Preferences::instance().remove(key); }
  Q_INVOKABLE QString screenshotDir() const {
    const QString dir =
        qEnvironmentVariable("BREVANE_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
  }
  // Every QML file of the application's module, as a URL.
  Q_INVOKABLE QStringList moduleFiles() const {
    QStringList out;
    QDirIterator it(QStringLiteral(":/qt/qml/Brevane"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) out.append(QStringLiteral("qrc") + it.next());
    out.sort();
    return out;
  }
  // Stands in for the node and session stores behind the settings dialog.
  Q_INVOKABLE void setRegion(const QString &code, bool canChange) {
    SettingModalController::Hooks hooks;
    hooks.currentRegion = [code] {
      const QVariantList all = SettingModalController::bundledCountries();
      for (const QVariant &c : all)
        if (c.toMap().value(QStringLiteral("isoA2")).toString() == code) return c.toMap();
      return QVariantMap();
    };
    hooks.canChangeRegion = [canChange] { return canChange ? QStringLiteral("Yes") : QString(); };
    SettingModalController::setHooks(hooks);
  }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    if (!item || !item->window()) return false;
    return item->window()->grabWindow().save(screenshotDir() + QLatin1Char('/') + name +
                                             QStringLiteral(".png"));
  }
};

class Setup : public QObject {
  Q_OBJECT
 public slots:
  // Called once every test file's engine and window are gone: the run ends as the program's does.
  void cleanupTestCase() { shutDownApplication(); }
  void applicationAvailable() {
    // The product font, as the application window sets it.
    QGuiApplication::setFont(QFont(QStringLiteral("Alibaba PuHuiTi")));
    // Start every run in Chinese, the source language.
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("zh"));
  }
  void qmlEngineAvailable(QQmlEngine *engine) {
    wireApplication();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QmlBindings::followLanguage(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("TestSupport"), &m_support);
  }

 private:
  TestSupport m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_qml_ui, Setup)

#include "qml_setup.moc"
