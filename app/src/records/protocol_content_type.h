#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// A document kept by the service (terms, privacy policy, member agreement) as HTML.
struct ProtocolContentType {
  Q_GADGET
  Q_PROPERTY(QString content MEMBER content)
 public:
  QString content;
  BREVANE_RECORD_METHODS(ProtocolContentType)
};
