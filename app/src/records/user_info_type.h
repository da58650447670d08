/*
 * Decodes the signed-in user's profile. Most fields stay service text; only the two update flags
 * are bool and vipType is an int, each false or 0 when its key is absent.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The signed-in user. vipType 0 or 1 is free, 2 VIP, 3 and above SVIP.
// Holds the password in memory: toString() and toJson() must never reach a log line.
struct UserInfoType {
  Q_GADGET
  Q_PROPERTY(QString avatar MEMBER avatar)
  Q_PROPERTY(QString canChangeRegion MEMBER canChangeRegion)
  Q_PROPERTY(QString cycle MEMBER cycle)
  Q_PROPERTY(QString deviceId MEMBER deviceId)
  Q_PROPERTY(QString digitalId MEMBER digitalId)
  Q_PROPERTY(QString email MEMBER email)
  Q_PROPERTY(bool emailUpdated MEMBER emailUpdated)
  Q_PROPERTY(QString expireDate MEMBER expireDate)
  Q_PROPERTY(QString lastLoginIp MEMBER lastLoginIp)
  Q_PROPERTY(QString lastLoginTime MEMBER lastLoginTime)
  Q_PROPERTY(bool passwdUpdated MEMBER passwdUpdated)
  Q_PROPERTY(QString password MEMBER password)
  Q_PROPERTY(QString registerIp MEMBER registerIp)
  Q_PROPERTY(QString shareId MEMBER shareId)
  Q_PROPERTY(QString trafficResetDate MEMBER trafficResetDate)
  Q_PROPERTY(QString trafficTotalGb MEMBER trafficTotalGb)
  Q_PROPERTY(QString trafficUsageGb MEMBER trafficUsageGb)
  Q_PROPERTY(int vipType MEMBER vipType)
 public:
  QString avatar;
  // Kept as text, read from "can_change_region"; no conversion to a flag happens here.
  QString canChangeRegion;
  QString cycle;
  QString deviceId;
  QString digitalId;
  QString email;
  bool emailUpdated = false;
  QString expireDate;
  QString lastLoginIp;
  QString lastLoginTime;
  bool passwdUpdated = false;
  // A property like the rest, so toMap, toJson, toOriginalJson and toString all include it.
  QString password;
  QString registerIp;
  QString shareId;
  QString trafficResetDate;
  // The traffic figures arrive as text under "traffic_total_gb" and "traffic_usage_gb" and are not
  // turned into numbers.
  QString trafficTotalGb;
  QString trafficUsageGb;
  // Read from "vip_type"; a missing key gives 0, which counts as free.
  int vipType = 0;
  BREVANE_RECORD_METHODS(UserInfoType)
};
