/*
 * Runs a QML test script against the live main window and gives it helpers to find, click, type,
 * wait, take screenshots and drive the local service. installFromEnvironment makes the hook only
 * when a script is named. The constructor swaps toasts, URL opening and the picture chooser for
 * recorders, then polls until the main window has a QML engine. runScript then calls the script's
 * run() synchronously; the helpers wait by spinning nested event loops, so the UI keeps working in
 * between. Failures in the helpers are thrown as exceptions into the script engine, and the
 * outcome ends the application with status 0 or 1.
 */
#include "e2e_hook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/image_picker.h"
#include "sbox/sbox.h"
#include "tunvex/config.h"
#include "ui/components/df_toast.h"
#include "ui/components/url_launcher.h"

namespace {
// Depth-first search that appends every object whose objectName equals name, so duplicates are all
// kept in tree order.
void walk(QObject *object, const QString &name, QList<QObject *> *found) {
  if (!object) return;
  if (object->objectName() == name) found->append(object);
  if (auto *item = qobject_cast<QQuickItem *>(object)) {
    for (QQuickItem *child : item->childItems()) walk(child, name, found);
    // Non-visual children (pop-ups, controllers) hang off the item's object tree only.
    for (QObject *child : item->children()) {
      // QQuickItem children were already visited through childItems(); skipping them here keeps
      // any item from being collected twice.
      if (!qobject_cast<QQuickItem *>(child)) walk(child, name, found);
    }
  } else {
    for (QObject *child : object->children()) walk(child, name, found);
  }
}

// An object with no "visible" property (a controller, say) counts as shown.
bool shown(QObject *object) {
  if (auto *item = qobject_cast<QQuickItem *>(object)) return item->isVisible();
  const QVariant v = object->property("visible");
  return v.isValid() ? v.toBool() : true;
}
}  // namespace

E2eHook::E2eHook(QString script, QObject *parent)
    : QObject(parent), m_script(std::move(script)), m_poll(new QTimer(this)) {
  // With BREVANE_E2E_OUT unset, screenshots and pictures go to the working directory, which mkpath
  // creates if needed.
  const QString out = qEnvironmentVariable("BREVANE_E2E_OUT");
  m_out = QDir(out.isEmpty() ? QDir::currentPath() : out);
  m_out.mkpath(QStringLiteral("."));
  connect(DFToast::instance(), &DFToast::requested, this, [this](const QString &text) { m_toasts << text; });
  // Answering true tells the caller the address was opened, while only its text is recorded for
  // openedUrls().
  UrlLauncher::setOpener([this](const QUrl &url) {
    m_urls << url.toString();
    return true;
  });
  // The chooser's two arguments are ignored: it answers whatever the script last set with
  // setPickerAnswer.
  ImagePicker::setPicker([this](int, int) { return m_pickerAnswer; });
  m_poll->setInterval(100);
  // Polls every 100 ms until tryLoad finds the window.
  connect(m_poll, &QTimer::timeout, this, &E2eHook::tryLoad);
  m_poll->start();
}

void E2eHook::installFromEnvironment(QObject *parent) {
  // A test run's engine takes the control port the test chose: engines of other runs on this machine may
  // hold the deployment's one.
  bool portOk = false;
  // A port is applied only if it parses and lies in 1..65535; this happens even when no script is
  // named.
  const uint controlPort = qEnvironmentVariable("BREVANE_E2E_CONTROL_PORT").toUInt(&portOk);
  if (portOk && controlPort > 0 && controlPort <= 65535) Config::setControlPort(quint16(controlPort));
  const QString script = qEnvironmentVariable("BREVANE_E2E_SCRIPT");
  if (script.isEmpty()) return;
  std::fprintf(stdout, "E2E: test build, running %s\n", qPrintable(script));
  std::fflush(stdout);
  new E2eHook(script, parent);
}

void E2eHook::tryLoad() {
  // If several visible windows are named "mainWindow", the last one listed wins.
  for (QWindow *w : QGuiApplication::topLevelWindows()) {
    if (w->objectName() == QLatin1String("mainWindow") && w->isVisible())
      m_window = qobject_cast<QQuickWindow *>(w);
  }
  // A window without a QML engine cannot load the script yet, so polling goes on.
  if (!m_window || !qmlEngine(m_window)) return;
  m_poll->stop();
  // Deferred to the next event-loop pass so tryLoad returns before the long-running script starts.
  QTimer::singleShot(0, this, &E2eHook::runScript);
}

void E2eHook::runScript() {
  m_window->requestActivate();
  // Both waits only log on failure; the script runs regardless, and activation gets at most 2000
  // ms.
  if (!QTest::qWaitForWindowExposed(m_window)) log(QStringLiteral("the window is not exposed"));
  if (!QTest::qWaitForWindowActive(m_window, 2000)) log(QStringLiteral("the window is not active"));
  QQmlEngine *engine = qmlEngine(m_window);
  // A child of the root context, parented to the hook, so the script sees `e2e` and `mainWindow`
  // as well as the application's own context properties.
  auto *context = new QQmlContext(engine->rootContext(), this);
  context->setContextProperty(QStringLiteral("e2e"), this);
  context->setContextProperty(QStringLiteral("mainWindow"), m_window.data());
  QQmlComponent component(engine, QUrl::fromLocalFile(m_script));
  m_root = component.create(context);
  if (!m_root) return fail(component.errorString());
  // Kept by the hook: the script's own engine must not collect it while run() goes on.
  QQmlEngine::setObjectOwnership(m_root, QQmlEngine::CppOwnership);
  m_root->setParent(this);
  // run() blocks here for the whole script; an exception it leaves uncaught comes back as an error
  // value.
  const QJSValue result = engine->newQObject(m_root).property(QStringLiteral("run")).call();
  if (result.isError()) {
    return fail(result.toString() + QStringLiteral("\n") +
                result.property(QStringLiteral("stack")).toString());
  }
  log(QStringLiteral("passed"));
  // Quitting is queued so the exit happens once control is back in the event loop.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void E2eHook::fail(const QString &message) {
  std::fprintf(stdout, "E2E: FAILED in step \"%s\": %s\n", qPrintable(m_step), qPrintable(message));
  std::fflush(stdout);
  // Only the latest five toasts are logged: with seven recorded, mid(2) gives the third to the
  // seventh.
  if (!m_toasts.isEmpty())
    log(QStringLiteral("latest toasts: ") +
        m_toasts.mid(std::max<qsizetype>(0, m_toasts.size() - 5)).join(QStringLiteral(" | ")));
  // Without a window there is nothing to grab, so no screenshot is taken.
  if (m_window) screenshot(QStringLiteral("failed"));
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

void E2eHook::log(const QString &text) const {
  std::fprintf(stdout, "E2E: %s\n", qPrintable(text));
  std::fflush(stdout);
}

void E2eHook::step(const QString &name) {
  m_step = name;
  log(QStringLiteral("step ") + name);
}

QObject *E2eHook::find(const QString &name) const {
  if (!m_window) return nullptr;
  QList<QObject *> found;
  walk(m_window->contentItem(), name, &found);
  for (QObject *o : found) {
    if (shown(o)) return o;
  }
  // Prefers a shown match; otherwise the first hidden one, and null when nothing matches.
  return found.isEmpty() ? nullptr : found.constFirst();
}

bool E2eHook::visible(const QString &name) const {
  QObject *o = find(name);
  return o && shown(o);
}

// Checks every 50 ms; on timeout the thrown error makes the script's pending call fail, and
// nullptr is returned.
QObject *E2eHook::waitFor(const QString &name, int ms) {
  QDeadlineTimer deadline(ms);
  while (!visible(name)) {
    if (deadline.hasExpired()) {
      qjsEngine(m_root)->throwError(name + QStringLiteral(" is not shown after %1 ms").arg(ms));
      return nullptr;
    }
    QTest::qWait(50);
  }
  return find(name);
}

void E2eHook::waitGone(const QString &name, int ms) {
  QDeadlineTimer deadline(ms);
  while (visible(name)) {
    if (deadline.hasExpired()) {
      qjsEngine(m_root)->throwError(name + QStringLiteral(" is still shown after %1 ms").arg(ms));
      return;
    }
    QTest::qWait(50);
  }
}

// The condition runs at least once even with ms 0, because the deadline is checked only after a
// false answer.
bool E2eHook::tryUntil(const QJSValue &condition, int ms) {
  QDeadlineTimer deadline(ms);
  for (;;) {
    // Copied because call() is not const on the QJSValue passed in.
    const QJSValue v = QJSValue(condition).call();
    if (v.isError()) {
      qjsEngine(m_root)->throwError(v.toString());
      return false;
    }
    if (v.toBool()) return true;
    if (deadline.hasExpired()) return false;
    QTest::qWait(50);
  }
}

void E2eHook::wait(int ms) { QTest::qWait(ms); }

QQuickItem *E2eHook::itemOf(QObject *object) const {
  if (auto *item = qobject_cast<QQuickItem *>(object)) return item;
  // A pop-up is clicked through its content.
  return object ? object->property("contentItem").value<QQuickItem *>() : nullptr;
}

void E2eHook::click(const QString &name) {
  // A toast lying over the item takes the press: wait for it to go, as a person would.
  QDeadlineTimer toastGone(8000);
  while (visible(QStringLiteral("toast")) && !toastGone.hasExpired()) QTest::qWait(50);
  // A page rebuilt meanwhile (after a sign-in, say) replaces the item: it is looked up again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // press() answers false only when the item was destroyed mid-click, which starts another
    // lookup; a null from waitFor counts as done because it has already thrown.
    if (press(waitFor(name))) return;
  }
  qjsEngine(m_root)->throwError(name + QStringLiteral(" went away before the click, three times"));
}

void E2eHook::clickItem(QObject *object) {
  if (!itemOf(object)) {
    qjsEngine(m_root)->throwError(QStringLiteral("nothing to click"));
    return;
  }
  if (!press(object)) qjsEngine(m_root)->throwError(QStringLiteral("the item went away before the click"));
}

bool E2eHook::press(QObject *object) {
  QPointer<QQuickItem> item = itemOf(object);
  // A thrown error is already pending in the script, so true stops click() from retrying.
  if (!item) return true;  // waitFor() has thrown already
  const QString name = item->objectName();
  // A layout or positioner places new rows only when the window is next polished, and a busy machine may
  // draw late: the item counts as placed once it has a size and stands where it stood 20 ms before.
  QPointF at(-1e9, -1e9);
  // The start point is impossible, so the first sample never counts; placement needs two equal
  // positions 20 ms apart and a non-zero size, and after 3000 ms the click goes ahead anyway.
  for (QDeadlineTimer placed(3000); !placed.hasExpired();) {
    QTest::qWait(20);
    if (!item) return false;
    const QPointF now = item->mapToScene(QPointF(0, 0));
    if (item->width() > 0 && item->height() > 0 && now == at) break;
    at = now;
  }
  // An item scrolled out of its list's view is scrolled into the middle of it first, as a person would.
  for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->inherits("QQuickFlickable")) continue;
    // Only the nearest Flickable ancestor is considered; y is the item's vertical middle in its
    // coordinates.
    const qreal y = item->mapToItem(p, QPointF(0, item->height() / 2)).y();
    if (y < 0 || y > p->height()) {
      const qreal top = p->property("originY").toReal();
      const qreal bottom = top + p->property("contentHeight").toReal() - p->height();
      // Example: height 400, contentY 0, y 900 gives wanted 700; with originY 0 and contentHeight
      // 1000 the bottom limit is 600, so contentY becomes 600.
      const qreal wanted = p->property("contentY").toReal() + y - p->height() / 2;
      p->setProperty("contentY", std::max(top, std::min(wanted, bottom)));
      QTest::qWait(100);
    }
    break;
  }
  if (!item) return false;
  const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  // The pointer moves over the item and rests there a double-click interval before the press (stamped as
  // late): a press straight after the pointer came to a new place was not taken as a click.
  const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
  // Only items with a clicked() signal are checked for taking the click; for others the spy stays
  // empty and is ignored.
  const bool button = item->metaObject()->indexOfSignal("clicked()") >= 0;
  QSignalSpy taken(item.data(), SIGNAL(clicked()));
  QTest::mouseMove(m_window, centre);
  QTest::qWait(apart);
  if (!item) return false;
  // The delay argument both waits and stamps the event as that much later than the move.
  QTest::mouseClick(m_window, Qt::LeftButton, {}, centre, apart);
  QTest::qWait(50);
  if (button && taken.isEmpty())
    qjsEngine(m_root)->throwError(name + QStringLiteral(" did not take the click"));
  // True even when the click was not taken: that case is reported by the thrown error instead.
  return true;
}

void E2eHook::typeInto(const QString &name, const QString &text) {
  waitFor(name);
  // An inner "<name>Input" field is preferred over the named item itself.
  QQuickItem *input = itemOf(find(name + QStringLiteral("Input")));
  if (!input) input = itemOf(find(name));
  if (!input) return;
  input->forceActiveFocus();
  // Selecting everything and pressing Delete clears the old text before typing.
  QMetaObject::invokeMethod(input, "selectAll");
  QTest::keyClick(m_window, Qt::Key_Delete);
  // Each character is sent as the key of its Latin-1 code; the text read back afterwards must
  // equal the requested text exactly.
  for (const QChar c : text) QTest::keyClick(m_window, c.toLatin1());
  if (input->property("text").toString() != text) {
    qjsEngine(m_root)->throwError(name + QStringLiteral(" does not take the typed text"));
  }
}

void E2eHook::key(int key) { QTest::keyClick(m_window, Qt::Key(key)); }

QString E2eHook::screenshot(const QString &name) {
  QTest::qWait(50);
  // Numbers are padded to two digits: the third shot named "login" becomes "03-login.png".
  const QString path =
      m_out.filePath(QStringLiteral("%1-%2.png").arg(++m_shots, 2, 10, QLatin1Char('0')).arg(name));
  if (!m_window->grabWindow().save(path)) log(QStringLiteral("cannot save ") + path);
  return path;
}

QString E2eHook::admin(const QStringList &args) {
  QProcess p;
  p.start(qEnvironmentVariable("BREVANE_E2E_SERVICE"),
          QStringList{QStringLiteral("admin"), QStringLiteral("--data"),
                      qEnvironmentVariable("BREVANE_E2E_SERVICE_DATA")} +
              args);
  // Waited for with the event loop running, so the program goes on answering meanwhile.
  QDeadlineTimer deadline(15000);
  while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
  // A non-zero exit code or a crash throws with the first argument and the trimmed standard error.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qjsEngine(m_root)->throwError(
        QStringLiteral("admin %1 failed: %2")
            .arg(args.value(0), QString::fromUtf8(p.readAllStandardError()).trimmed()));
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int E2eHook::inboundPort() const {
  static const QRegularExpression listening(
      QStringLiteral("inbound/mixed\\[in_mixed\\]: listening on 127\\.0\\.0\\.1:([0-9]+)"));
  int port = 0;
  // Every match is read and the last one kept, so the port comes from the latest start in the log.
  auto it = listening.globalMatch(Sbox::getConnectLog());
  while (it.hasNext()) port = it.next().captured(1).toInt();
  return port;
}

double E2eHook::transfer(int port, int ms, const QJSValue &until) {
  QTcpServer destination;
  if (!destination.listen(QHostAddress::LocalHost)) return -1;
  QList<QTcpSocket *> peers;
  // Accepted sockets belong to the server and go away with it when the method returns.
  connect(&destination, &QTcpServer::newConnection, this, [&] {
    while (auto *s = destination.nextPendingConnection()) peers << s;
  });
  QTimer pump;
  connect(&pump, &QTimer::timeout, this, [&] {
    for (auto *s : peers) {
      // Each peer gets 256 KiB every 50 ms while under 1 MiB is still unwritten, so the stream
      // never stalls on the sender.
      if (s->bytesToWrite() < (1 << 20)) s->write(QByteArray(256 * 1024, 'x'));
    }
  });
  pump.start(50);
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, quint16(port));
  if (!client.waitForConnected(3000)) return -1;
  // SOCKS5: no authentication, then CONNECT 127.0.0.1:<destination>.
  client.write(QByteArray::fromHex("050100"));
  // This one deadline covers both the greeting and the CONNECT reply, 5 s in all.
  QDeadlineTimer handshake(5000);
  while (client.bytesAvailable() < 2 && !handshake.hasExpired()) QTest::qWait(20);
  // The reply must be version 5 with method 0 (no authentication).
  if (client.read(2) != QByteArray::fromHex("0500")) return -1;
  QByteArray request = QByteArray::fromHex("050100017f000001");
  // The port follows in network byte order: 40000 is 0x9C40, sent as 0x9C then 0x40.
  request.append(char(destination.serverPort() >> 8)).append(char(destination.serverPort() & 0xff));
  client.write(request);
  while (client.bytesAvailable() < 10 && !handshake.hasExpired()) QTest::qWait(20);
  const QByteArray reply = client.read(10);
  // The second byte of the reply is the status, 0 meaning success.
  if (reply.size() < 2 || reply.at(1) != 0) return -1;
  qint64 received = 0;
  QDeadlineTimer streaming(ms);
  while (!streaming.hasExpired()) {
    QTest::qWait(50);
    received += client.readAll().size();
    // until is only asked once some bytes have come through, so it cannot end the stream before
    // any data flows.
    if (received > 0 && until.isCallable() && QJSValue(until).call().toBool()) break;
  }
  pump.stop();
  client.abort();
  return double(received);
}

QString E2eHook::picture(const QString &name, const QString &colour) {
  // A 96-pixel square filled with colour, as QColor parses it, with a white ring of width 10
  // centred on it.
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(QColor(colour));
  QPainter p(&image);
  p.setPen(QPen(Qt::white, 10));
  p.drawEllipse(QRect(24, 24, 48, 48));
  p.end();
  const QString path = m_out.filePath(name);
  // Always written as PNG, whatever extension name carries; the path is returned even if saving
  // fails.
  image.save(path, "PNG");
  return path;
}
