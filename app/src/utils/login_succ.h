#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

// What every successful sign-in, registration and account switch runs, in order: store the token and
// refetch the user, reload the node catalogue, reload the application configuration.
QCoro::Task<void> loginSuccInit(QString token);

// After an e-mail or password change: updates the signed-in user's saved-account entry (found by its
// digital ID) and its password item in the credential store.
QCoro::Task<void> updateAccount(std::optional<QString> email = std::nullopt,
                                std::optional<QString> password = std::nullopt);

// The credential store item holding a saved account's password.
QString savedAccountPasswordItem(const QString &digitalId);
