#pragma once

#include <QString>
#include <QStringList>

#include "records/record.h"

// A node's engine outbound text and the address prefix of the country rule sets.
struct AppConfigContentType {
  Q_GADGET
  Q_CLASSINFO("serviceKeys", "rulesetUrlPrefix=rule_set_url_prefix")
  Q_PROPERTY(QString appConfigContent MEMBER appConfigContent)
  Q_PROPERTY(QString rulesetUrlPrefix MEMBER rulesetUrlPrefix)
 public:
  QString appConfigContent;
  QString rulesetUrlPrefix;
  BREVANE_RECORD_METHODS(AppConfigContentType)
};
