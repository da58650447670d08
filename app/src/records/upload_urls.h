#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// Answer of "/api/upload": the first entry is the stored picture's address.
struct UploadUrls {
  Q_GADGET
  Q_PROPERTY(QStringList urls MEMBER urls)
 public:
  QStringList urls;
  BREVANE_RECORD_METHODS(UploadUrls)
};
