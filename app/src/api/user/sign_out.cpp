#include "api/user/sign_out.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> SignOut::signOut() {
  co_return co_await Http::post(QStringLiteral("/api/user/logout"), &emptyConverter);
}
