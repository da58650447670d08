#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

#include "api/model.h"

// E-mail codes: sending one, checking one, and binding a new address with one.
class EmailApi {
 public:
  using Success = std::function<void()>;
  using Failure = std::function<void(const QString &msg)>;

  // `retrievePassword` is true only in the forgotten-password flow. The callbacks follow the envelope's code
  // (the service refuses with HTTP 200); without them the caller reads the envelope.
  static QCoro::Task<Model<Empty>> getCaptcha(QString email, bool retrievePassword, Success onSuccess = {},
                                              Failure onFailure = {});
  static QCoro::Task<Model<Empty>> verifyEmail(QString email, QString code, Success onSuccess,
                                               Failure onFailure);
  static QCoro::Task<Model<Empty>> bindEmail(QString email, QString code, Success onSuccess,
                                             Failure onFailure = {});
};
