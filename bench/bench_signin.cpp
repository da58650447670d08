// Signs a fresh account in for the client rows (bench/rows/client_*): registers it on a running local
// service (digital ID, e-mail code read with the service's admin command, registration), signs it in and
// files the token in the keyring under the client's name, as a sign-in through the client does. The next
// client started with the same keyring and configuration starts signed in.
//
//   bench_signin <service URL> <service data folder> <service program>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>
#include <cstdio>

#include "api/api_state.h"
#include "api/http.h"
#include "platform/credential_store.h"

namespace {
QVariantMap asIs(const QVariantMap &m) { return m; }
}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  // The client's keyring items are filed under its name.
  QCoreApplication::setApplicationName(QStringLiteral("brevaneVPN"));
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: bench_signin <service URL> <service data folder> <service program>\n");
    return 2;
  }
  ApiState::setActiveApi(args[1]);
  const QString email = QStringLiteral("bench-%1@example.com").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
  const QString password = QStringLiteral("benchPw123");

  const auto uuid = QCoro::waitFor(Http::get(QStringLiteral("/api/uuid"), &asIs));
  const QString digitalId = uuid.data.value(QStringLiteral("digital_id")).toString();
  QCoro::waitFor(Http::get(QStringLiteral("/api/email/code"), &asIs,
                           {.queryParams = {{QStringLiteral("email"), email},
                                            {QStringLiteral("is_retrieve_password"), QStringLiteral("false")}}}));
  QProcess admin;
  admin.start(args[3], {QStringLiteral("admin"), QStringLiteral("--data"), args[2], QStringLiteral("latest-code"), email});
  admin.waitForFinished(15000);
  const QString code = QString::fromUtf8(admin.readAllStandardOutput()).trimmed();
  const QVariantMap body{{QStringLiteral("digital_id"), digitalId},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("email"), email},
                         {QStringLiteral("code"), code},
                         {QStringLiteral("share_digital_id"), QString()}};
  const auto registered = QCoro::waitFor(Http::post(QStringLiteral("/api/register"), &asIs, {.body = body}));
  if (registered.code != 200) {
    std::fprintf(stderr, "bench_signin: registration failed (%d)\n", registered.code);
    return 1;
  }
  const auto login = QCoro::waitFor(
      Http::post(QStringLiteral("/api/login"), &asIs,
                 {.body = QVariantMap{{QStringLiteral("account"), digitalId}, {QStringLiteral("password"), password}}}));
  const QString token = login.data.value(QStringLiteral("token")).toString();
  if (token.isEmpty()) {
    std::fprintf(stderr, "bench_signin: sign-in failed (%d)\n", login.code);
    return 1;
  }
  QCoro::waitFor(CredentialStore::instance().write(QStringLiteral("token"), token));
  if (CredentialStore::instance().inMemory()) {
    std::fprintf(stderr, "bench_signin: no keyring: the token cannot be kept for the client\n");
    return 1;
  }
  std::printf("%s\n", qPrintable(digitalId));
  return 0;
}
