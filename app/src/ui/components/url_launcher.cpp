/*
 * Opens jump targets given as maps with id, jumpType and jumpContent. External types go through a
 * replaceable opener that defaults to the desktop services, and inner ones go through the router.
 */
#include "ui/components/url_launcher.h"

#include <QDesktopServices>

#include "deployment.h"
#include "platform/log.h"
#include "ui/router.h"

namespace {
UrlLauncher::Opener &opener() {
  static UrlLauncher::Opener open = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  return open;
}
}  // namespace

UrlLauncher *UrlLauncher::instance() {
  static UrlLauncher *launcher = new UrlLauncher();
  return launcher;
}

UrlLauncher *UrlLauncher::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

// The replacement affects every later openUrl call, since the opener is a single function-local
// static.
void UrlLauncher::setOpener(Opener open) { opener() = std::move(open); }

QVariantMap UrlLauncher::websiteTarget() {
  // The id only needs to be non-zero for openUrl to accept this target.
  return {{QStringLiteral("id"), 999999},
          {QStringLiteral("jumpType"), QStringLiteral("url")},
          {QStringLiteral("jumpContent"), QString::fromUtf8(deployment::kWebsiteUrl)}};
}

bool UrlLauncher::openUrl(const QVariantMap &target) {
  // A missing or non-numeric id also reads as 0, so such targets are refused.
  if (target.value(QStringLiteral("id")).toLongLong() == 0) return false;
  const QString type = target.value(QStringLiteral("jumpType")).toString();
  const QString content = target.value(QStringLiteral("jumpContent")).toString();
  // "url" and "app" are handled alike; "inner" goes to the router, and any other type returns
  // false.
  if (type == QLatin1String("url") || type == QLatin1String("app")) {
    const QUrl uri(content);
    if (!opener()(uri)) {
      // Nobody up the call chain can act on it; it belongs in the log.
      Log::console(QStringLiteral("Could not launch ") + uri.toString());
      return false;
    }
    return true;
  }
  if (type == QLatin1String("inner")) return Router::instance()->go(content);
  return false;
}
