#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include "api/model.h"
#include "records/tab_type.h"

// Category lists of the handbook and of the recommendations.
class TypeTabApi {
 public:
  // Categories of the handbook ("/api/article/category").
  static QCoro::Task<Model<TabType>> getHelpType();
  // Categories of the recommendations ("/api/ad/type").
  static QCoro::Task<Model<TabType>> getADType();
};
