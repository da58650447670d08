#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

#include "api/model.h"

class FindPwdApi {
 public:
  // Sets a new password for the account of `email`, proven by the code sent to it.
  static QCoro::Task<Model<Empty>> findPwd(QString email, QString code, QString password,
                                           std::function<void()> onSuccess,
                                           std::function<void(const QString &)> onFailure);
};
