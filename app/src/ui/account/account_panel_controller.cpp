/*
 * Fetches the IP check page's address into ipUrl and opens it through the account session.
 * Sign-out goes to the server first, then clears the local session and returns home.
 */
#include "ui/account/account_panel_controller.h"

#include <QPointer>
#include <QUrl>

#include "api/user/sign_out.h"
#include "api/user/sys_config_api.h"
#include "ui/account/account_session.h"

void AccountPanelController::open() { getIpAddress(); }

QCoro::Task<void> AccountPanelController::getIpAddress() {
  QPointer<AccountPanelController> self(this);
  const auto answer = co_await SysConfigApi::getIpAddress();
  // Only code 200 stores the address; a failed answer keeps the previous one.
  if (!self || answer.code != 200) co_return;
  m_ipUrl = answer.data.url;
  emit changed();
}

void AccountPanelController::openIp() { openIpTask(); }

QCoro::Task<void> AccountPanelController::openIpTask() {
  QPointer<AccountPanelController> self(this);
  // The second fetch can still leave the address empty, and then nothing opens.
  if (m_ipUrl.isEmpty()) co_await getIpAddress();
  if (!self || m_ipUrl.isEmpty()) co_return;
  AccountSession::instance()->openUrl(QUrl(m_ipUrl));
}

void AccountPanelController::signOut() { signOutTask(); }

QCoro::Task<void> AccountPanelController::signOutTask() {
  QPointer<AccountPanelController> self(this);
  // Taken before the await, so the redirect to home still happens after the panel itself is gone.
  AccountSession *session = AccountSession::instance();
  const auto answer = co_await SignOut::signOut();
  // A refused server sign-out leaves the local session untouched.
  if (answer.code != 200) co_return;
  co_await session->signOutLocally();
  if (self) emit self->finished();
  session->replace(QStringLiteral("/home"));
}
