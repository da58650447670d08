#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

// The session guard. "Signed in" here only means that a non-empty token is stored; the service is not asked.

// True when a token is stored. Without one and with `replace`, the sign-in dialog opens (desktop platform
// codes "3" and "4"), or the route "/unsigned" is pushed on the phone layouts.
QCoro::Task<bool> isLogin(bool replace = false);

// Opens `path` for a signed-in user: pushed for `type` "push", replacing the current route for "replace",
// nothing for any other type. Without a token, the same sign-in step as isLogin with `replace`.
QCoro::Task<void> checkToken(QString path, QString type = QStringLiteral("push"));
