/*
 * Loads the community record once and maps each card name to an address, turning the e-mail into a
 * mailto link. open hands that address to the URL launcher and reports failures by log or toast.
 */
#include "ui/about/links_controller.h"

#include <QPointer>
#include <QUrl>

#include "api/basic/community_api.h"
#include "platform/log.h"
#include "ui/components/url_launcher.h"
#include "utils/ui_port.h"

QCoro::Task<void> LinksController::startTask() {
  QPointer<LinksController> self(this);
  const Model<CommunityType> answer = co_await CommunityApi::getCommunity();
  // A failed fetch leaves m_loaded false, so every card except website stays empty.
  if (!self || !answer.ok()) co_return;
  m_community = answer.data;
  m_loaded = true;
  emit changed();
}

QString LinksController::mailtoUrl(const QString &email) {
  // An empty email would give "mailto:?subject=&body=", so address() returns empty instead of
  // calling this.
  return QStringLiteral("mailto:") + email + QStringLiteral("?subject=&body=");
}

QString LinksController::address(const QString &card) const {
  // The website card reads the launcher's own target, so it has an address before the record
  // arrives.
  if (card == QLatin1String("website"))
    return UrlLauncher::websiteTarget().value(QStringLiteral("jumpContent")).toString();
  if (!m_loaded) return {};
  if (card == QLatin1String("youtube")) return m_community.youTubeChannel;
  if (card == QLatin1String("x")) return m_community.twitter;
  if (card == QLatin1String("telegram")) return m_community.telegramChannel;
  if (card == QLatin1String("instagram")) return m_community.instagram;
  if (card == QLatin1String("email"))
    return m_community.email.isEmpty() ? QString() : mailtoUrl(m_community.email);
  return {};
}

bool LinksController::open(const QString &card) {
  const QString url = address(card);
  const QVariantMap target{{QStringLiteral("id"), 1},
                           {QStringLiteral("jumpType"), QStringLiteral("url")},
                           {QStringLiteral("jumpContent"), url}};
  const bool opened = !url.isEmpty() && UrlLauncher::instance()->openUrl(target);
  if (opened) return true;
  // Only email failures are logged rather than toasted. Every other card shows the toast, and so
  // does an unknown name, since it yields an empty address.
  if (card == QLatin1String("email")) {
    // The mail client is the user's own set-up; the reason goes to the log only.
    Log::console(QStringLiteral("无法打开邮件应用: ") +
                 (url.isEmpty() ? QStringLiteral("no address") : QStringLiteral("Could not launch ") + url));
    return false;
  }
  UiPort::instance()->toast(tr("发生错误，请稍后重试"));
  return false;
}
