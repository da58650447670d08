#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The referral totals of "/api/user_share/total".
struct UserShareTotal {
  Q_GADGET
  Q_PROPERTY(int rewardTime MEMBER rewardTime)
  Q_PROPERTY(int userCount MEMBER userCount)
 public:
  int rewardTime = 0;  // hours of membership received as rewards
  int userCount = 0;   // successful invitations
  BREVANE_RECORD_METHODS(UserShareTotal)
};
