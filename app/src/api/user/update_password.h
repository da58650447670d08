#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

#include "api/model.h"

class UpdatePassword {
 public:
  // Changes the signed-in account's password from `password` to `newPassword`.
  static QCoro::Task<Model<Empty>> update(QString password, QString newPassword,
                                          std::function<void()> onSuccess,
                                          std::function<void(const QString &)> onFailure);
};
