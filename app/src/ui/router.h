#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The application's router: one stack of locations. Top-level screens (start-up screens) fill the window;
// routes that live inside the desktop shell share one shell page, whose own navigator shows them with a
// cross-fade. Views never decide anything: they ask syncPlan() how to reach the router's pages.
class Router : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString location READ location NOTIFY changed)
  Q_PROPERTY(QString shellLocation READ shellLocation NOTIFY changed)
  Q_PROPERTY(QVariantMap extra READ extra NOTIFY changed)
  Q_PROPERTY(QStringList stack READ stackPaths NOTIFY changed)
  Q_PROPERTY(bool canPop READ canPop NOTIFY changed)
  Q_PROPERTY(int shellFadeMs READ shellFadeMs CONSTANT)

 public:
  struct Route {
    QString path;
    QString name;
    QString screen;  // QML file of the screen, relative to the module folder
    bool inShell;
  };

  static Router *instance();
  static Router *create(QQmlEngine *, QJSEngine *);
  // Not default-constructible on purpose: QML must take the application's router from create().
  explicit Router(QObject *parent);

  static const QList<Route> &routeTable();
  static QString initialLocation() { return QStringLiteral("/api_detect"); }

  QString location() const;
  QString shellLocation() const;
  QVariantMap extra() const;
  QStringList stackPaths() const;
  bool canPop() const { return m_stack.size() > 1; }
  int shellFadeMs() const { return 300; }

  // Every route as {path, name, screen, inShell}.
  Q_INVOKABLE QVariantList routes() const;
  Q_INVOKABLE bool isRoute(const QString &path) const;
  Q_INVOKABLE bool isShellRoute(const QString &path) const;
  // The screen's file as a module URL; routes whose screen is not part of this build get a placeholder page.
  Q_INVOKABLE QString screenUrl(const QString &path) const;
  Q_INVOKABLE QString shellUrl() const;

  // Navigation. "/" stands for the first location. Unknown paths are refused (false) and change nothing.
  Q_INVOKABLE bool go(const QString &path, const QVariantMap &extra = {});
  Q_INVOKABLE bool push(const QString &path, const QVariantMap &extra = {});
  Q_INVOKABLE bool replace(const QString &path, const QVariantMap &extra = {});
  Q_INVOKABLE bool pop();
  // Shows the first location when nothing is shown yet.
  Q_INVOKABLE void start();

  // Pages a view of `layer` ("top" or "shell") must show, bottom first, each {id, path, extra, url}.
  // The shell's entries are one "top" page with path "shell".
  Q_INVOKABLE QVariantList pages(const QString &layer) const;
  // How a view that shows the pages `currentIds` reaches pages(layer): {action: "none" | "push" | "pop" |
  // "popTo" | "replace" | "reset", page (push, replace), depth (popTo: pages kept), pages (reset)}.
  Q_INVOKABLE QVariantMap syncPlan(const QString &layer, const QVariantList &currentIds) const;
  static QVariantMap planFor(const QVariantList &currentIds, const QVariantList &target);

 signals:
  void changed();

 private:
  struct Entry {
    int id;
    QString path;
    QVariantMap extra;
  };
  QString normalise(const QString &path) const;
  Entry makeEntry(const QString &path, const QVariantMap &extra);
  QVariantMap pageOf(const Entry &e) const;

  QList<Entry> m_stack;
  int m_nextId = 1;
};
