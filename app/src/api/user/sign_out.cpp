/*
 * Ends the session with a body-less POST whose data emptyConverter discards.
 */
#include "api/user/sign_out.h"

#include "api/http.h"

QCoro::Task<Model<Empty>> SignOut::signOut() {
  auto request = Http::post(QStringLiteral("/api/user/logout"), &emptyConverter);
  co_return co_await request;
}
