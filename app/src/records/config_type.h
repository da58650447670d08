/*
 * The service's application configuration: five address strings and a device limit, read by
 * snake_case keys such as ip_check_url.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// The application configuration (answer of "/api/config").
struct ConfigType {
  Q_GADGET
  Q_PROPERTY(QString ipCheckUrl MEMBER ipCheckUrl)
  Q_PROPERTY(int maxDeviceNum MEMBER maxDeviceNum)
  Q_PROPERTY(QString memberServiceUrl MEMBER memberServiceUrl)
  Q_PROPERTY(QString onlineServiceUrl MEMBER onlineServiceUrl)
  Q_PROPERTY(QString privacyPolicyUrl MEMBER privacyPolicyUrl)
  Q_PROPERTY(QString serviceTermsUrl MEMBER serviceTermsUrl)
 public:
  QString ipCheckUrl;
  // Stays 0 when the answer lacks max_device_num or sends it as a non-number, because coerce then
  // returns no value.
  int maxDeviceNum = 0;
  QString memberServiceUrl;
  QString onlineServiceUrl;
  QString privacyPolicyUrl;
  QString serviceTermsUrl;
  BREVANE_RECORD_METHODS(ConfigType)
};
