/*
 * Keeps the app's navigation as a stack of entries, each with a growing id, a path and extra data,
 * checked against a fixed route table. go replaces the whole stack, push adds to it, replace swaps
 * the top entry, and pop removes the top but never the last entry; each change emits changed.
 * pages turns the stack into what one layer should show: in the root layer all shell routes fold
 * into a single shell page with a fixed id, while the "shell" layer lists only the shell routes.
 * syncPlan compares the ids a view holds with that target and names one step (none, push, pop,
 * popTo, replace or reset) to reach it.
 */
#include "ui/router.h"

#include <QFile>

#include "platform/log.h"
#include "utils/ui_port.h"

namespace {
constexpr int kShellPageId = -1;
const QString kModule = QStringLiteral("qrc:/qt/qml/Brevane/");
}  // namespace

Router *Router::instance() {
  // Built once on first call. The lambda also subscribes to UiPort's route requests so that code
  // below the UI can navigate: replacing requests call replace, and all others call go, which
  // clears the stack.
  static Router *router = [] {
    auto *r = new Router(nullptr);
    // Operations below the UI ask for routes through the UI port; the application's router follows them.
    QObject::connect(UiPort::instance(), &UiPort::routeRequested, r,
                     [r](const QString &route, const QVariantMap &extra, bool replacing) {
                       replacing ? r->replace(route, extra) : r->go(route, extra);
                     });
    return r;
  }();
  return router;
}

Router *Router::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

Router::Router(QObject *parent) : QObject(parent) {}

// Each row gives the path, the name, the screen file relative to the module folder, and whether
// the page lives inside the shell.
const QList<Router::Route> &Router::routeTable() {
  static const QList<Route> table = {
      {QStringLiteral("/api_detect"), QStringLiteral("api_detect"),
       QStringLiteral("page/startup/ApiDetect.qml"), false},
      {QStringLiteral("/app_loader"), QStringLiteral("app_loader"),
       QStringLiteral("page/startup/AppLoader.qml"), false},
      {QStringLiteral("/api_error_render"), QStringLiteral("api_error_render"),
       QStringLiteral("page/startup/ApiErrorRender.qml"), false},
      {QStringLiteral("/home"), QStringLiteral("home"), QStringLiteral("page/home/HomePC.qml"), true},
      {QStringLiteral("/mode"), QStringLiteral("mode"), QStringLiteral("page/nodes/Mode.qml"), true},
      {QStringLiteral("/share"), QStringLiteral("share"), QStringLiteral("page/share/SharePC.qml"), true},
      {QStringLiteral("/help"), QStringLiteral("help"), QStringLiteral("page/help/Help.qml"), true},
      {QStringLiteral("/help_submit"), QStringLiteral("help_submit"),
       QStringLiteral("page/message/SubmitFeedback.qml"), true},
      {QStringLiteral("/message"), QStringLiteral("message"), QStringLiteral("page/message/Message.qml"),
       true},
      {QStringLiteral("/order"), QStringLiteral("order"), QStringLiteral("page/order/Order.qml"), true},
      {QStringLiteral("/device"), QStringLiteral("device"), QStringLiteral("page/device/Device.qml"), true},
  };
  return table;
}

QString Router::normalise(const QString &path) const {
  // Empty and "/" stand for the initial location, so every lookup, and every new entry, uses that
  // path instead.
  if (path.isEmpty() || path == QLatin1String("/")) return initialLocation();
  return path;
}

QVariantList Router::routes() const {
  QVariantList out;
  for (const Route &r : routeTable())
    out.append(QVariantMap{{"path", r.path}, {"name", r.name}, {"screen", r.screen}, {"inShell", r.inShell}});
  return out;
}

bool Router::isRoute(const QString &path) const {
  const QString p = normalise(path);
  for (const Route &r : routeTable())
    if (r.path == p) return true;
  return false;
}

bool Router::isShellRoute(const QString &path) const {
  const QString p = normalise(path);
  for (const Route &r : routeTable())
    if (r.path == p) return r.inShell;
  return false;
}

QString Router::screenUrl(const QString &path) const {
  const QString p = normalise(path);
  for (const Route &r : routeTable()) {
    if (r.path != p) continue;
    // A known route whose file is not in the resources ends up on MissingPage, just as an unknown
    // path does.
    if (QFile::exists(QStringLiteral(":/qt/qml/Brevane/") + r.screen)) return kModule + r.screen;
  }
  return kModule + QStringLiteral("page/shell/MissingPage.qml");
}

QString Router::shellUrl() const {
  // The desktop shell frame; until it is part of the build a bare frame holds the shell's navigator.
  if (QFile::exists(QStringLiteral(":/qt/qml/Brevane/page/shell/ShellRouterPc.qml")))
    return kModule + QStringLiteral("page/shell/ShellRouterPc.qml");
  return kModule + QStringLiteral("page/shell/ShellFrame.qml");
}

QString Router::location() const { return m_stack.isEmpty() ? QString() : m_stack.last().path; }

QString Router::shellLocation() const {
  // Walks from the top down, so the most recent shell route wins; the result is empty when no
  // shell route is on the stack.
  for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
    if (isShellRoute(it->path)) return it->path;
  return {};
}

QVariantMap Router::extra() const { return m_stack.isEmpty() ? QVariantMap() : m_stack.last().extra; }

QStringList Router::stackPaths() const {
  QStringList out;
  for (const Entry &e : m_stack) out.append(e.path);
  return out;
}

Router::Entry Router::makeEntry(const QString &path, const QVariantMap &extra) {
  // Ids only grow, so an entry replaced by the same path still gets a new id, and views see it as
  // a new page.
  return Entry{m_nextId++, normalise(path), extra};
}

bool Router::go(const QString &path, const QVariantMap &extra) {
  if (!isRoute(path)) {
    Log::console(QStringLiteral("no route for ") + path);
    return false;
  }
  m_stack = {makeEntry(path, extra)};
  emit changed();
  return true;
}

bool Router::push(const QString &path, const QVariantMap &extra) {
  if (!isRoute(path)) {
    Log::console(QStringLiteral("no route for ") + path);
    return false;
  }
  m_stack.append(makeEntry(path, extra));
  emit changed();
  return true;
}

bool Router::replace(const QString &path, const QVariantMap &extra) {
  if (!isRoute(path)) {
    Log::console(QStringLiteral("no route for ") + path);
    return false;
  }
  // On an empty stack replace acts like push.
  if (!m_stack.isEmpty()) m_stack.removeLast();
  m_stack.append(makeEntry(path, extra));
  emit changed();
  return true;
}

bool Router::pop() {
  // The bottom entry is never popped, so once started the stack keeps at least one entry.
  if (m_stack.size() <= 1) return false;
  m_stack.removeLast();
  emit changed();
  return true;
}

void Router::start() {
  // Only the first call navigates; once the stack has entries this does nothing.
  if (m_stack.isEmpty()) go(initialLocation());
}

QVariantMap Router::pageOf(const Entry &e) const {
  return QVariantMap{{"id", e.id}, {"path", e.path}, {"extra", e.extra}, {"url", screenUrl(e.path)}};
}

QVariantList Router::pages(const QString &layer) const {
  QVariantList out;
  if (layer == QLatin1String("shell")) {
    for (const Entry &e : m_stack)
      if (isShellRoute(e.path)) out.append(pageOf(e));
    return out;
  }
  // Example: the stack [/api_detect, /home, /mode] gives [api_detect, shell page with id −1] for
  // the root layer and [home, mode] for the "shell" layer.
  bool shellShown = false;
  for (const Entry &e : m_stack) {
    if (!isShellRoute(e.path)) {
      out.append(pageOf(e));
    } else if (!shellShown) {
      // All shell routes live in the one shell page, placed where the first of them entered.
      shellShown = true;
      out.append(QVariantMap{
          {"id", kShellPageId}, {"path", "shell"}, {"extra", QVariantMap()}, {"url", shellUrl()}});
    }
  }
  return out;
}

QVariantMap Router::syncPlan(const QString &layer, const QVariantList &currentIds) const {
  return planFor(currentIds, pages(layer));
}

// Examples: current [1,2] with target [1,2,3] gives push of page 3; target [1] gives pop; current
// [1,2,3] with target [1] gives popTo depth 1; current [1,2] with target [1,4] gives replace;
// anything else resets.
QVariantMap Router::planFor(const QVariantList &currentIds, const QVariantList &target) {
  QList<int> cur;
  for (const QVariant &v : currentIds) cur.append(v.toInt());
  QList<int> tgt;
  for (const QVariant &v : target) tgt.append(v.toMap().value("id").toInt());

  const qsizetype c = cur.size();
  const qsizetype t = tgt.size();
  if (cur == tgt) return {{"action", "none"}};
  if (c > 0 && t == c + 1 && tgt.mid(0, c) == cur) return {{"action", "push"}, {"page", target.last()}};
  // This case comes before the pop cases because an empty target would otherwise match cur.mid(0,
  // 0) and become a popTo with depth 0.
  if (t == 0) return {{"action", "reset"}, {"pages", target}};
  if (t < c && cur.mid(0, t) == tgt) {
    if (t == c - 1) return {{"action", "pop"}};
    return {{"action", "popTo"}, {"depth", t}};
  }
  // Same length with only the last id different; identical lists have already returned "none".
  if (c > 0 && t == c && cur.mid(0, c - 1) == tgt.mid(0, t - 1))
    return {{"action", "replace"}, {"page", target.last()}};
  return {{"action", "reset"}, {"pages", target}};
}
