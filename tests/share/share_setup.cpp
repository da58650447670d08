#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

#include "api/api_state.h"
#include "api/http.h"
#include "api/user/login_api.h"
#include "local_service.h"
#include "platform/device_info.h"
#include "records/config_type.h"
#include "screen_test.h"
#include "stand_in_server.h"
#include "store/app_config.h"
#include "utils/login_succ.h"

// What the share, history and device screen tests need from outside QML: signing in directly, this
// machine's identifier, the configured device maximum, a stand-in service for answers the real one never
// gives, and window grabs.
class TestSupport : public QObject {
  Q_OBJECT

 public:
  // This machine as the tests see it: a fixed system GUID, so "this device" is known.
  static constexpr const char *kMachineId = "share-test-machine-0001";

  TestSupport() {
    QDir(m_root.path()).mkpath(QStringLiteral("etc"));
    QFile f(m_root.path() + QStringLiteral("/etc/machine-id"));
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(kMachineId) + '\n');
    f.close();
    DeviceInfo::setRootForTesting(m_root.path());
  }

  Q_INVOKABLE QString deviceId() const { return Http::deviceId(); }
  Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
  Q_INVOKABLE void setClipboard(const QString &text) const { QGuiApplication::clipboard()->setText(text); }
  Q_INVOKABLE void setActiveApi(const QString &base) { ApiState::setActiveApi(base); }

  Q_INVOKABLE bool signIn(const QString &account, const QString &password) {
    const Model<LoginType> answer = QCoro::waitFor(LoginApi::login(account, password));
    if (!answer.ok()) return false;
    QCoro::waitFor(loginSuccInit(answer.data.token));
    return true;
  }

  Q_INVOKABLE void setMaxDevices(int max) {
    if (max < 0) {
      AppConfig::instance()->clear();
      return;
    }
    ConfigType config = AppConfig::instance()->config();
    config.maxDeviceNum = max;
    AppConfig::instance()->set(config);
  }

  // A stand-in service answering every request with `json` as plain text (HTTP 200); returns its address.
  Q_INVOKABLE QString standIn(const QString &json) {
    m_standIn = std::make_unique<StandInServer>();
    m_standIn->fallback.body = json.toUtf8();
    return m_standIn->base();
  }

  Q_INVOKABLE QString screenshotDir() const { return ScreenTest::screenshotDir(QStringLiteral("share")); }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    return ScreenTest::grabWindow(item, screenshotDir(), name);
  }
  // The colour drawn at a window point, as "#rrggbb".
  Q_INVOKABLE QString pixel(QQuickItem *item, int x, int y) const {
    return ScreenTest::windowPixel(item, QPointF(x, y));
  }

 private:
  QTemporaryDir m_root;
  std::unique_ptr<StandInServer> m_standIn;
};

class Setup : public ServiceScreenSetup {
  Q_OBJECT
 public:
  Setup() : ServiceScreenSetup(QStringLiteral("TestSupport")) {}

 protected:
  void started() override { m_support = std::make_unique<TestSupport>(); }
  QObject *supportObject() override { return m_support.get(); }

 private:
  std::unique_ptr<TestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_share, Setup)

#include "share_setup.moc"
