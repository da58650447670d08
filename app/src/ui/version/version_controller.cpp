/*
 * Runs the upgrade: it stops the link through a replaceable hook, then hands the package address
 * to the URL launcher. `busy` guards against a second upgrade while one is running.
 */
#include "ui/version/version_controller.h"

#include <QPointer>

#include "platform/log.h"
#include "ui/components/url_launcher.h"
#include "utils/connect_v.h"

namespace {
VersionController::StopLink &stopper() {
  // The default hook wraps the global stop; `setStopLink` replaces it.
  static VersionController::StopLink stop = []() -> QCoro::Task<void> { co_await ::stopLink(); };
  return stop;
}
}  // namespace

void VersionController::setStopLink(StopLink stop) { stopper() = std::move(stop); }

QCoro::Task<void> VersionController::handleUpgradeTask(bool external) {
  Q_UNUSED(external)
  if (m_busy) co_return;
  m_busy = true;
  emit busyChanged();
  QPointer<VersionController> self(this);
  // The address is copied before the await, so a later change to `packageUrl` does not affect this
  // upgrade.
  const QString url = m_packageUrl;
  co_await stopper()();
  const QVariantMap target{{QStringLiteral("id"), 1},
                           {QStringLiteral("jumpType"), QStringLiteral("url")},
                           {QStringLiteral("jumpContent"), url}};
  // UrlLauncher writes the failure to the log; the dialog stays as it is.
  if (url.isEmpty())
    Log::console(QStringLiteral("Could not launch an empty package address"));
  else
    UrlLauncher::instance()->openUrl(target);
  // The controller may have been deleted during the awaits; then `busy` is not touched.
  if (!self) co_return;
  m_busy = false;
  emit busyChanged();
}
