#pragma once

#include <qcoro/qcorotask.h>

#include "api/model.h"

class SignOut {
 public:
  // Ends the session on the service; the caller reads the envelope's code.
  static QCoro::Task<Model<Empty>> signOut();
};
