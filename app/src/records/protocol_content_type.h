#pragma once

#include <QString>

#include "records/record.h"

// A document kept by the service (terms, privacy, member service): HTML text.
struct ProtocolContentType {
  Q_GADGET
  Q_PROPERTY(QString content MEMBER content)
 public:
  QString content;
  BREVANE_RECORD_METHODS(ProtocolContentType)
};
