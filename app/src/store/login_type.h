#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QStringList>

#include "api/record.h"

// A session token handed out by a sign-in endpoint. Never logged.
struct LoginType {
  Q_GADGET
  QML_VALUE_TYPE(loginType)
  Q_PROPERTY(QString token MEMBER token)
 public:
  QString token;
  BREVANE_RECORD_METHODS(LoginType)
};
