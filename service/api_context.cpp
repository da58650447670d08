/*
 * Reads one request's headers, query and JSON body for handlers, and refuses bad input by throwing
 * ApiError with a Chinese and an English message, which the dispatcher turns into the answer
 * envelope. The typed readers all check in the same order: absent or null first (missing, or an
 * empty default when optional), then type, then length or range. It also holds the language picker
 * for paired "_zh"/"_en" fields and the time formatter.
 */
#include "api_context.h"

#include <QDateTime>
#include <QUrl>

// Give the name in lower case: the dispatcher lowers every header name before storing it, so a
// mixed-case lookup finds nothing and yields an empty string.
QString ApiContext::header(const char *name) const {
  return QString::fromUtf8(headers.value(QString::fromLatin1(name)));
}

QString ApiContext::model() const {
  return QUrl::fromPercentEncoding(headers.value(QStringLiteral("model")));
}
QString ApiContext::version() const {
  return QUrl::fromPercentEncoding(headers.value(QStringLiteral("version")));
}

void refuse(int code, const QString &zh, const QString &en) { throw ApiError{code, zh, en}; }

namespace {
[[noreturn]] void missing(const char *key) {
  refuse(400, QStringLiteral("缺少参数：%1").arg(QLatin1String(key)),
         QStringLiteral("Missing field: %1").arg(QLatin1String(key)));
}
[[noreturn]] void wrongType(const char *key) {
  refuse(400, QStringLiteral("参数类型错误：%1").arg(QLatin1String(key)),
         QStringLiteral("Wrong type for field: %1").arg(QLatin1String(key)));
}
[[noreturn]] void tooLong(const char *key) {
  refuse(400, QStringLiteral("参数过长：%1").arg(QLatin1String(key)),
         QStringLiteral("Field too long: %1").arg(QLatin1String(key)));
}
}  // namespace

// A JSON null counts as absent, so an optional null comes back empty. Length is counted in UTF-16
// units: with the default of 256, a 257-unit string is refused.
QString ApiContext::text(const char *key, bool required, int maxLength) const {
  const QJsonValue v = body.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) {
    if (required) missing(key);
    return {};
  }
  if (!v.isString()) wrongType(key);
  const QString s = v.toString();
  if (s.size() > maxLength) tooLong(key);
  return s;
}

qint64 ApiContext::integer(const char *key) const {
  const QJsonValue v = body.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) missing(key);
  if (!v.isDouble()) wrongType(key);
  const double d = v.toDouble();
  // The range is checked before the conversion: converting a double beyond qint64 is undefined.
  if (!(d >= -9.0e15 && d <= 9.0e15) || d != double(qint64(d))) wrongType(key);
  return qint64(d);
}

QJsonArray ApiContext::array(const char *key, bool required) const {
  const QJsonValue v = body.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) {
    if (required) missing(key);
    return {};
  }
  if (!v.isArray()) wrongType(key);
  return v.toArray();
}

QString ApiContext::queryText(const char *key, bool required, int maxLength) const {
  const QString k = QString::fromLatin1(key);
  if (!query.hasQueryItem(k)) {
    if (required) missing(key);
    return {};
  }
  const QString s = query.queryItemValue(k, QUrl::FullyDecoded);
  if (s.size() > maxLength) tooLong(key);
  return s;
}

qint64 ApiContext::queryInteger(const char *key, bool required, qint64 fallback) const {
  const QString s = queryText(key, required, 32);
  // An empty value such as "page=" is treated like an absent one when optional; when required, it
  // fails the number parse. Values over 32 characters are refused before parsing.
  if (s.isEmpty() && !required) return fallback;
  bool ok = false;
  const qint64 v = s.trimmed().toLongLong(&ok);
  if (!ok) wrongType(key);
  return v;
}

std::pair<int, int> ApiContext::paging() const {
  const qint64 page = queryInteger("page", false, 1);
  const qint64 limit = queryInteger("limit", false, 12);
  // Example: "?page=0" or "?limit=5000" is refused with code 400. Both bounds fit in int, so the
  // narrowing below is exact.
  if (page < 1 || page > 1000000 || limit < 1 || limit > 1000)
    refuse(400, QStringLiteral("分页参数无效"), QStringLiteral("Invalid page or limit"));
  return {int(page), int(limit)};
}

// "title_en" becomes "title" for English and "title_zh" is dropped. A localized value wins over a
// plain key of the same name: insert replaces one already added, and a plain key met later is
// skipped.
QJsonObject localizeObject(const QJsonObject &object, bool english) {
  QJsonObject out;
  const QLatin1String mine = english ? QLatin1String("_en") : QLatin1String("_zh");
  const QLatin1String other = english ? QLatin1String("_zh") : QLatin1String("_en");
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString key = it.key();
    if (key.endsWith(mine)) {
      out.insert(key.left(key.size() - 3), localize(it.value(), english));
    } else if (key.endsWith(other)) {
      continue;
    } else if (!out.contains(key)) {
      out.insert(key, localize(it.value(), english));
    }
  }
  return out;
}

QJsonValue localize(const QJsonValue &value, bool english) {
  if (value.isObject()) return localizeObject(value.toObject(), english);
  if (value.isArray()) {
    QJsonArray out;
    for (const auto &v : value.toArray()) out.append(localize(v, english));
    return out;
  }
  return value;
}

QString formatTime(qint64 secs) {
  return QDateTime::fromSecsSinceEpoch(secs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
