/*
 * Keeps the field's rule result current on each edit, then checks it again on submit before
 * handing the address on through proceed.
 */
#include "ui/account/email_step_controller.h"

#include "ui/account/account_rules.h"

void EmailStepController::setEmail(const QString &text) {
  if (text == m_email) return;
  m_email = text;
  m_emailError = AccountRules::email(text, AccountRules::Verification);
  emit changed();
}

bool EmailStepController::submit() {
  m_emailError = AccountRules::email(m_email, AccountRules::Verification);
  emit changed();
  if (m_emailError != AccountRules::None) return false;
  emit proceed(m_email);
  return true;
}
