#include <qcoro/qcorotimer.h>

#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQuickTest>
#include <memory>

#include "api/api_state.h"
#include "api/basic/version_api.h"
#include "api/feedback/feedback_api.h"
#include "api/user/login_api.h"
#include "local_service.h"
#include "platform/image_picker.h"
#include "platform/log.h"
#include "screen_test.h"
#include "stand_in_server.h"
#include "store/app_version_data.h"
#include "store/user_info_provider.h"
#include "ui/components/url_launcher.h"
#include "ui/help/log_upload_controller.h"
#include "ui/message/submit_feedback_controller.h"
#include "ui/version/version_controller.h"
#include "utils/login_succ.h"

// What the support screen tests need from outside QML: the local service (through `Service`), a signed-in
// account, pictures on disk and the answers of the system picker, paced uploads, the pages the client opened
// and the order of "disconnect" and "open" during an upgrade, window grabs.
class TestSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList openedUrls MEMBER m_openedUrls NOTIFY changed)
  // "stop" and "open <url>" in the order they happened.
  Q_PROPERTY(QStringList events MEMBER m_events NOTIFY changed)
  Q_PROPERTY(int pickerCalls MEMBER m_pickerCalls NOTIFY changed)

 public:
  QStringList m_openedUrls;
  QStringList m_events;
  QStringList m_pickerAnswer;
  int m_pickerCalls = 0;
  QList<int> m_uploadDelays;
  int m_uploadsStarted = 0;
  bool m_openFails = false;
  QTemporaryDir m_files;

  Q_INVOKABLE void clear() {
    m_openedUrls.clear();
    m_events.clear();
    m_pickerAnswer.clear();
    m_pickerCalls = 0;
    m_uploadDelays.clear();
    m_uploadsStarted = 0;
    m_openFails = false;
    emit changed();
  }
  Q_INVOKABLE void setActiveApi(const QString &base) { ApiState::setActiveApi(base); }

  // Signs in with the service's account through the real sign-in steps (token, user, catalogue).
  Q_INVOKABLE bool signIn(const QString &account, const QString &password) {
    const auto answer = QCoro::waitFor(LoginApi::login(account, password));
    if (answer.code != 200) return false;
    QCoro::waitFor(loginSuccInit(answer.data.token));
    return UserInfoProvider::instance()->isLogin();
  }
  // A ticket of the signed-in account, made through the API; answers its id (0 when refused).
  Q_INVOKABLE int createTicket(const QString &text) {
    const auto answer = QCoro::waitFor(FeedbackApi::postMessage(QString(), text, {}));
    return answer.code == 200 ? answer.data.id : 0;
  }
  // The unread-ticket count, asked for every `ms` from now on.
  Q_INVOKABLE void pollTicketsEvery(int ms) {
    UserInfoProvider::setTicketInterval(ms);
    UserInfoProvider::instance()->closeTicketNumberTimer();
    UserInfoProvider::instance()->createTicketNumberTimer();
  }
  // The latest release as the start-up sequence reads it.
  Q_INVOKABLE QVariantMap loadVersion() {
    const VersionType v = QCoro::waitFor(AppVersionData::instance()->init());
    return v.toMap();
  }

  // A picture file of `size` pixels in `colour`, as PNG unless `format` names another (the service refuses
  // a BMP as not a picture it stores).
  Q_INVOKABLE QString picture(const QString &name, const QString &colour, int size = 64,
                              const QString &format = QStringLiteral("PNG")) {
    const QString path = m_files.filePath(name);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter p(&image);
    p.setPen(QPen(Qt::white, size / 10));
    p.drawEllipse(QRect(size / 4, size / 4, size / 2, size / 2));
    p.end();
    image.save(path, format.toLatin1().constData());
    return path;
  }
  // What the next picker calls answer.
  Q_INVOKABLE void setPickerAnswer(const QStringList &files) { m_pickerAnswer = files; }
  // Upload i (in the order they start) waits delays[i] ms before it goes to the service.
  Q_INVOKABLE void setUploadDelays(const QVariantList &delays) {
    m_uploadDelays.clear();
    for (const auto &d : delays) m_uploadDelays << d.toInt();
    m_uploadsStarted = 0;
  }
  // A stand-in service that answers every request with the plain envelope `body`, or never (`silent`).
  Q_INVOKABLE QString standIn(const QString &body, bool silent) {
    StandInServer &server = standInServer();
    server.setHandler({});
    server.clearRequests();
    server.fallback.body = body.toUtf8();
    server.fallback.hold = silent;
    return server.base();
  }
  // A stand-in handbook in the request's language: categories 1 and 2 ("one zh", "two zh"), and for every
  // articles request one article titled by the request's number and language ("answer 1 zh"). The first
  // articles request (the first category's, asked for as the page opens) is answered only when
  // releaseStandIn() is called.
  Q_INVOKABLE QString standInHandbook() {
    StandInServer &server = standInServer();
    server.clearRequests();
    server.setHandler([&server](const StandInServer::Request &r) {
      const QString lang = r.header("lang") == "en-US" ? QStringLiteral("en") : QStringLiteral("zh");
      const auto list = [](const QVariantList &items) {
        return StandInServer::json(QVariantMap{{QStringLiteral("code"), 200},
                                               {QStringLiteral("msg"), QString()},
                                               {QStringLiteral("data"), QVariantMap{{QStringLiteral("list"), items}}}});
      };
      if (r.path == QLatin1String("/api/article/category")) {
        return list({QVariantMap{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("one ") + lang}},
                     QVariantMap{{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("two ") + lang}}});
      }
      if (r.path == QLatin1String("/api/article")) {
        const int n = server.count(QStringLiteral("/api/article"));
        StandInServer::Reply reply = list({QVariantMap{
            {QStringLiteral("id"), n},
            {QStringLiteral("cat_id"), 0},
            {QStringLiteral("title"), QStringLiteral("answer %1 %2").arg(n).arg(lang)},
            {QStringLiteral("content"), QStringLiteral("<p>text</p>")}}});
        reply.deferred = n == 1;
        return reply;
      }
      return StandInServer::Reply{};
    });
    return server.base();
  }
  // Sends the stand-in's held answers; returns how many went out.
  Q_INVOKABLE int releaseStandIn() { return m_standIn ? m_standIn->releaseDeferred() : 0; }
  // Requests the stand-in received for `path` since it was last set up.
  Q_INVOKABLE int standInCount(const QString &path) { return m_standIn ? m_standIn->count(path) : 0; }
  // Made on first use: this object is built before the application, and a server listening before the
  // application's event loop exists never hears of its connections.
  StandInServer &standInServer() {
    if (!m_standIn) m_standIn = std::make_unique<StandInServer>();
    return *m_standIn;
  }
  std::unique_ptr<StandInServer> m_standIn;
  Q_INVOKABLE void setOpenFails(bool fails) { m_openFails = fails; }

  Q_INVOKABLE QString screenshotDir() const { return ScreenTest::screenshotDir(QStringLiteral("support")); }
  Q_INVOKABLE bool grabWindow(QQuickItem *item, const QString &name) const {
    return ScreenTest::grabWindow(item, screenshotDir(), name);
  }
  // The colour drawn at (x, y) of `item`, as "#rrggbb".
  Q_INVOKABLE QString pixel(QQuickItem *item, int x, int y) const {
    return item ? ScreenTest::windowPixel(item, item->mapToScene(QPointF(x, y))) : QString();
  }

  void record(const QString &event) {
    m_events << event;
    emit changed();
  }

 signals:
  void changed();
};

class Setup : public ServiceScreenSetup {
  Q_OBJECT
 public:
  Setup() : ServiceScreenSetup(QStringLiteral("TestSupport")) {}

 protected:
  void started() override {
    TestSupport *support = &m_support;
    // No browser, mail client or file dialog opens during a test: what would open is recorded.
    UrlLauncher::setOpener([support](const QUrl &url) {
      if (support->m_openFails) return false;
      support->m_openedUrls << url.toString();
      support->record(QStringLiteral("open ") + url.toString());
      return true;
    });
    ImagePicker::setPicker([support](int, int) {
      ++support->m_pickerCalls;
      emit support->changed();
      return support->m_pickerAnswer;
    });
    // A disconnect that takes a moment, so an address opened before it finished would show in the order.
    VersionController::setStopLink([support]() -> QCoro::Task<void> {
      support->record(QStringLiteral("stop begins"));
      const std::chrono::milliseconds pause(200);
      co_await QCoro::sleepFor(pause);
      support->record(QStringLiteral("stop"));
    });
    SubmitFeedbackController::setUploader(
        [support](QByteArray bytes, QString name) -> QCoro::Task<Model<UploadUrls>> {
          const int index = support->m_uploadsStarted++;
          const int delay = index < support->m_uploadDelays.size() ? support->m_uploadDelays.at(index) : 0;
          if (delay > 0) {
            const std::chrono::milliseconds pause(delay);
            co_await QCoro::sleepFor(pause);
          }
          const Model<UploadUrls> answer = co_await FeedbackApi::uploadFile(bytes, name);
          support->record(QStringLiteral("uploaded ") + name);
          co_return answer;
        });
    LogUploadController::setLogReader([] { return QStringLiteral("engine started\nengine stopped\n"); });
  }
  QObject *supportObject() override { return &m_support; }

 private:
  TestSupport m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(brevane_support, Setup)

#include "support_setup.moc"
