#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

#include "api/model.h"
#include "records/register.h"

class RegisterApi {
 public:
  struct Form {
    QString digitalId;
    QString password;
    QString email;
    QString code;
    QString shareDigitalId;  // "" without an invitation code
  };
  // "register" is a reserved word in C++, hence the name.
  static QCoro::Task<Model<Register>> registerAccount(
      Form form, std::function<void(const Register &)> onSuccess,
      std::function<void(const Register &, const QString &)> onFailure);
};
