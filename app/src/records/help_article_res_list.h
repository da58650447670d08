#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/record.h"

// A help article or announcement; content is HTML, createTime is shown as received.
struct HelpArticleResList {
  Q_GADGET
  Q_PROPERTY(int catId MEMBER catId)
  Q_PROPERTY(QString content MEMBER content)
  Q_PROPERTY(QString createTime MEMBER createTime)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
 public:
  int catId = 0;
  QString content;
  QString createTime;
  int id = 0;
  QString title;
  BREVANE_RECORD_METHODS(HelpArticleResList)
};
