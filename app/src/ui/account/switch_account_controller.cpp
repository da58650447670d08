/*
 * Lists the saved accounts and switches between them. open takes a snapshot of the saved list, and
 * others filters out the signed-in user by e-mail. switchTask signs out on the service and
 * locally, signs in with the stored password, then writes the list afterSwitch returns. The
 * constructor forwards userChanged, so others is read again whenever the user changes.
 */
#include "ui/account/switch_account_controller.h"

#include <QPointer>

#include "api/user/sign_out.h"
#include "platform/log.h"
#include "ui/account/account_session.h"

SwitchAccountController::SwitchAccountController(QObject *parent) : QObject(parent) {
  connect(AccountSession::instance(), &AccountSession::userChanged, this, &SwitchAccountController::changed);
}

QVariantList SwitchAccountController::others() const {
  QVariantList out;
  const QString current = AccountSession::instance()->userEmail();
  // index is the position in m_entries, not in the filtered list, so switchTo can use it directly.
  for (qsizetype i = 0; i < m_entries.size(); ++i) {
    const QVariantMap &e = m_entries[i];
    const QString email = e.value(QStringLiteral("email")).toString();
    if (email == current) continue;
    out << QVariantMap{{QStringLiteral("email"), email},
                       {QStringLiteral("digitalId"), e.value(QStringLiteral("digitalId")).toString()},
                       {QStringLiteral("index"), int(i)}};
  }
  return out;
}

void SwitchAccountController::open() {
  const auto saved = RememberAccounts::read();
  if (!saved.error.isEmpty()) Log::console(QStringLiteral("账户列表解析错误333: ") + saved.error);
  m_entries = saved.entries;
  emit changed();
}

void SwitchAccountController::switchTo(int index) {
  if (m_loading || index < 0 || index >= m_entries.size()) return;
  switchTask(index);
}

QCoro::Task<void> SwitchAccountController::switchTask(int index) {
  AccountSession *session = AccountSession::instance();
  // The entry is copied before the waits, since an open during the switch would replace m_entries.
  const QVariantMap entry = m_entries[index];
  const QString digitalId = entry.value(QStringLiteral("digitalId")).toString();
  m_loading = true;
  m_chosenIndex = index;
  emit changed();
  QPointer<SwitchAccountController> self(this);

  const auto signedOut = co_await SignOut::signOut();
  // A failed sign-out on the service skips the local sign-out, but the sign-in is still tried.
  if (signedOut.code == 200) co_await session->signOutLocally();
  const QString password = co_await RememberAccounts::password(digitalId);
  const auto answer = co_await session->signIn(digitalId, password);
  auto saved = RememberAccounts::read();
  if (!saved.error.isEmpty()) {
    Log::console(QStringLiteral("账户列表解析错误: ") + saved.error);
    // An unreadable list is treated as empty, so afterSwitch builds from nothing.
    saved.entries.clear();
  }
  if (answer.code == 200) {
    co_await session->loginSuccInit(answer.data);
    const auto entries = RememberAccounts::afterSwitch(saved.entries, digitalId, session->user());
    if (self) {
      emit self->finished();
      self->m_loading = false;
      emit self->changed();
    }
    session->toast(tr("切换成功！"));
    RememberAccounts::write(entries);
  } else {
    if (self) {
      self->m_loading = false;
      emit self->changed();
    }
    session->toast(answer.msg);
    if (self) {
      // On failure the chosen index goes back to the first entry.
      self->m_chosenIndex = 0;
      emit self->changed();
    }
  }
}
