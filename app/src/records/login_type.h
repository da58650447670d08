#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// A session token handed out by a sign-in endpoint. Never logged.
struct LoginType {
  Q_GADGET
  Q_PROPERTY(QString token MEMBER token)
 public:
  QString token;
  BREVANE_RECORD_METHODS(LoginType)
};
