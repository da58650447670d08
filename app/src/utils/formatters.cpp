/*
 * Turns byte counts and service date texts into display strings. Sizes use binary units with one
 * decimal, and dates are parsed leniently and re-emitted in a fixed pattern.
 */
#include "utils/formatters.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {
constexpr qint64 kGiB = qint64(1) << 30;
constexpr qint64 kMiB = qint64(1) << 20;

QString oneDecimal(double value) { return QString::number(value, 'f', 1); }

// The service sends "yyyy-MM-dd", sometimes with a time; any ISO form is accepted.
QDate parseDate(const QString &text) {
  const QString t = text.trimmed();
  // The first ten characters are tried first, so a date followed by a space and a time still
  // parses.
  QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (d.isValid()) return d;
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::RFC2822Date);
  // When no form matches, the date is invalid and the callers return "".
  return dt.date();
}
}  // namespace

namespace Formatters {

FormatBytesType formatBytes(qint64 bytes) {
  // For example, 1,610,612,736 bytes is 1.5 GiB and gives "1.5" "GB".
  if (bytes >= kGiB) return {oneDecimal(double(bytes) / double(kGiB)), QStringLiteral("GB")};
  if (bytes >= kMiB) return {oneDecimal(double(bytes) / double(kMiB)), QStringLiteral("MB")};
  // 512 bytes gives "0.5" "KB".
  return {oneDecimal(double(bytes) / 1024.0), QStringLiteral("KB")};
}

QString formattedDate(const QString &date) {
  const QDate d = parseDate(date);
  return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString extractDay(const QString &date) {
  const QDate d = parseDate(date);
  return d.isValid() ? d.toString(QStringLiteral("MM/dd")) : QString();
}

double toUnit(qint64 bytes, int shift) {
  // Multiplying by ten, rounding, then dividing keeps one decimal: 1,100,000 bytes at shift 20 is
  // 1.049 and gives 1.0.
  return std::round(double(bytes) / double(qint64(1) << shift) * 10.0) / 10.0;
}

}  // namespace Formatters
