#include <deployment.h>
#include <qcoro/qcorotask.h>
#include <tunvex_plugin.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "api/api_state.h"
#include "api/http.h"
#include "api/user/login_api.h"
#include "free_port.h"
#include "local_service.h"
#include "platform/log.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "tunvex/config.h"
#include "tunvex/proc.h"
#include "ui/wiring.h"
#include "utils/connect_v.h"
#include "utils/login_succ.h"

namespace {
QStringList g_console;
QtMessageHandler g_previous = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  g_console << message;
  if (g_previous) g_previous(type, context, message);
}
}  // namespace

// One user's whole session (sign-in, connect, disconnect, sign-out) against the real service and engine, then
// everything the client said and wrote is searched for its secrets. The credential store (the keyring,
// outside the test's folders) and the engine's configuration folder (gone 10 seconds after the start) may
// hold them; nothing else may.
class TstSecrets : public QObject {
  Q_OBJECT

  LocalService m_service;
  QTemporaryDir m_bin, m_keys;

  // Every file under `root` that contains one of `secrets`, with the secret's name.
  static QStringList findIn(const QString &root, const QHash<QString, QByteArray> &secrets,
                            const QStringList &skip) {
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (std::any_of(skip.begin(), skip.end(),
                      [&](const QString &s) { return path.startsWith(s + QLatin1Char('/')); }))
        continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QByteArray content = f.readAll();
      for (auto s = secrets.cbegin(); s != secrets.cend(); ++s) {
        if (content.contains(s.value()) || content.contains(s.value().toBase64()) ||
            content.contains(s.value().toHex()))
          found << s.key() + QStringLiteral(" in ") + path;
      }
    }
    return found;
  }

 private slots:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("BREVANE_TEST_ROOT"));  // own XDG folders and TMPDIR
    // The engine sets the desktop's proxy: a stand-in gsettings over files, never the real settings.
    QVERIFY(QFile::link(QDir(qEnvironmentVariable("BREVANE_SOURCE_DIR"))
                            .filePath(QStringLiteral("tests/engine/fake_gsettings")),
                        m_bin.filePath(QStringLiteral("gsettings"))));
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    qputenv("FAKE_GSETTINGS_DIR", m_keys.path().toLocal8Bit());
    wireApplication();
    if (!QFile::exists(LocalService::binary())) QSKIP("brevane-service is not built");
    QVERIFY(m_service.start());
    TunvexPlugin::registerWith(qEnvironmentVariable("BREVANE_BUILD_DIR"));
    // Another run on this machine may hold the deployment's control port.
    Config::setControlPort(freeLoopbackPort());
    ApiState::setActiveApi(m_service.base());
    // Both ways the client speaks on its console: its own log lines and Qt's messages.
    g_previous = qInstallMessageHandler(&record);
    Log::setSink([](Log::Kind, const QString &line) { g_console << line; });
  }

  void cleanupTestCase() {
    qInstallMessageHandler(g_previous);
    Log::setSink(nullptr);
    QCoro::waitFor(Sbox::stopService());
  }

  void noSecretOutsideTheirPlaces() {
    const QString password = QStringLiteral("Sesam%1x").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    const QVariantMap account =
        m_service.createAccount(m_service.uniqueEmail(QStringLiteral("secrets")), password);
    QVERIFY(!account.value(QStringLiteral("email")).toString().isEmpty());

    // Sign in as the sign-in screen does.
    const auto answer =
        QCoro::waitFor(LoginApi::login(account.value(QStringLiteral("email")).toString(), password));
    QVERIFY2(answer.ok(), qPrintable(answer.msg));
    const QString token = answer.data.token;
    QVERIFY(!token.isEmpty());
    QCoro::waitFor(loginSuccInit(token));
    QVERIFY(UserInfoProvider::instance()->isLogin());
    QTRY_VERIFY_WITH_TIMEOUT(!NodeProvider::instance()->measuring(), 60000);

    QElapsedTimer sinceStart;
    sinceStart.start();
    QCoro::waitFor(connectV(UserInfoProvider::instance()->userInfo().vipType));
    QVERIFY2(NodeProvider::instance()->isOn(), "the engine did not report started");
    const QStringList configDirs = Proc::rememberedConfigDirectories();
    QCOMPARE(configDirs.size(), 1);
    QTest::qWait(1500);  // a few traffic readings with the control secret
    QCoro::waitFor(stopLink());
    QVERIFY(!NodeProvider::instance()->isOn());

    // Sign out as the account screen does.
    QCoro::waitFor(Http::delToken());
    UserInfoProvider::instance()->logout();
    QVERIFY(!UserInfoProvider::instance()->isLogin());

    // The engine's configuration folder (the control secret is in it) is removed 10 seconds after the start.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(configDirs.first()).exists(), 15000);

    const QHash<QString, QByteArray> secrets{
        {QStringLiteral("session token"), token.toUtf8()},
        {QStringLiteral("password"), password.toUtf8()},
        {QStringLiteral("payload key"), QByteArray(deployment::kPayloadKey)},
        {QStringLiteral("engine pass phrase"), QByteArray(deployment::kEnginePassphrase)},
        {QStringLiteral("control secret"), Config::secret().toUtf8()},
    };
    // The engine's log is in the cache folder; it wrote something, so the search is not empty-handed.
    QVERIFY(!Sbox::getConnectLog().isEmpty());
    QStringList found;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"})
      found << findIn(qEnvironmentVariable(variable), secrets, {m_service.dataPath()});
    const QByteArray console = g_console.join(QLatin1Char('\n')).toUtf8();
    QVERIFY(!console.isEmpty());
    for (auto s = secrets.cbegin(); s != secrets.cend(); ++s) {
      if (console.contains(s.value())) found << s.key() + QStringLiteral(" on the console");
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TstSecrets)
#include "tst_secrets.moc"
