#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "records/help_article_res_list.h"
#include "records/record.h"

// Answer of "/api/article": articles in the service's order.
struct HelpArticleRes {
  Q_GADGET
  Q_PROPERTY(QList<HelpArticleResList> list MEMBER list)
  Q_PROPERTY(int total MEMBER total)
 public:
  QList<HelpArticleResList> list;
  int total = 0;
  BREVANE_RECORD_METHODS(HelpArticleRes)
};
