// The local service's decoding of a request: the enciphered query ("encryption_data") and body, the JSON
// object, and the typed readers the handlers use on it. The input is "<flags byte><query>\0<body>"; flag
// bit 0 says the request is enciphered. Bad input must end in an ApiError (a refusal), never a crash.
#include <deployment.h>

#include <QJsonDocument>
#include <algorithm>

#include "api_context.h"
#include "fuzz_support.h"
#include "payload_cipher.h"

namespace {

const PayloadCipher &cipher() {
  static const PayloadCipher c{QByteArray(deployment::kPayloadKey, 16)};
  return c;
}

// The dispatcher's decoding steps, in its order.
void decode(ApiContext &ctx, bool enciphered, const QUrlQuery &rawQuery, const QByteArray &rawBody) {
  const QString cipherQuery = rawQuery.queryItemValue(QStringLiteral("encryption_data"), QUrl::FullyDecoded);
  if (enciphered && rawQuery.hasQueryItem(QStringLiteral("encryption_data"))) {
    const auto plain = cipher().decipherBase64(cipherQuery.toLatin1());
    if (!plain) refuse(400, QStringLiteral("x"), QStringLiteral("The query could not be deciphered"));
    QByteArray form = *plain;
    form.replace('+', "%20");
    ctx.query = QUrlQuery(QString::fromUtf8(form));
  } else {
    ctx.query = rawQuery;
  }
  QByteArray body = rawBody;
  if (body.trimmed().isEmpty()) return;
  if (enciphered) {
    const auto plain = cipher().decipherBase64(body);
    if (!plain) refuse(400, QStringLiteral("x"), QStringLiteral("The request body could not be deciphered"));
    body = *plain;
  }
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject())
    refuse(400, QStringLiteral("x"), QStringLiteral("The request body is not valid JSON"));
  ctx.body = doc.object();
  ctx.bodyPresent = true;
}

template <typename Read>
void attempt(Read read) {
  try {
    read();
  } catch (const ApiError &e) {
    FUZZ_CHECK(e.code == 400);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const bool enciphered = data[0] & 1;
  const QByteArray rest = fuzz::bytes(data + 1, size - 1);
  const qsizetype split = rest.indexOf('\0');
  const QByteArray query = split < 0 ? rest : rest.left(split);
  const QByteArray body = split < 0 ? QByteArray() : rest.mid(split + 1);

  // The cipher is its own inverse, and its base64 form reads back.
  FUZZ_CHECK(cipher().apply(cipher().apply(body)) == body);
  const auto back = cipher().decipherBase64(cipher().encipherToBase64(body));
  FUZZ_CHECK(back && *back == body);

  ApiContext ctx;
  ctx.headers.insert(QStringLiteral("model"), query.left(64));
  ctx.headers.insert(QStringLiteral("version"), body.left(64));
  (void)ctx.model();
  (void)ctx.version();
  (void)ctx.deviceId();
  try {
    decode(ctx, enciphered, QUrlQuery(QString::fromUtf8(query)), body);
  } catch (const ApiError &e) {
    FUZZ_CHECK(e.code == 400);
    return 0;
  }

  // Every reader on every key of the body and the query, as a handler would call them.
  QList<QByteArray> keys;
  for (const QString &key : ctx.body.keys()) keys << key.toUtf8();
  for (const auto &item : ctx.query.queryItems()) keys << item.first.toUtf8();
  keys << "page"
       << "limit"
       << "email";
  for (const QByteArray &key : keys) {
    const char *k = key.constData();
    attempt([&] {
      const QString s = ctx.text(k, true, 64);
      FUZZ_CHECK(s.size() <= 64);
    });
    attempt([&] { (void)ctx.integer(k); });
    attempt([&] { (void)ctx.array(k, false); });
    attempt([&] { (void)ctx.queryText(k, false, 256); });
    attempt([&] { (void)ctx.queryInteger(k, false, 7); });
  }
  attempt([&] {
    const auto [page, limit] = ctx.paging();
    FUZZ_CHECK(page >= 1 && limit >= 1 && limit <= 1000);
  });
  (void)localizeObject(ctx.body, true);
  (void)localizeObject(ctx.body, false);
  for (const QJsonValue &v : ctx.body) {
    if (v.isDouble()) (void)formatTime(static_cast<qint64>(std::clamp(v.toDouble(), -1e12, 1e12)));
  }
  return 0;
}
