/*
 * Turns a service time text into a short relative phrase in Chinese or English. `parse` tries
 * fixed formats first, then ISO forms. `formatChatTime` sorts the gap to `now` into seconds,
 * minutes, hours and days, and past a week falls back to a date. `format` supplies the current
 * language and clock. `instance` and `create` share one heap object, which QML receives as
 * C++-owned.
 */
#include "ui/message/chat_time.h"

#include "store/locale_provider.h"

ChatTime *ChatTime::instance() {
  // Built on first call and never deleted, so every caller and the QML singleton get the same
  // object.
  static ChatTime *chatTime = new ChatTime();
  return chatTime;
}

ChatTime *ChatTime::create(QQmlEngine *, QJSEngine *) {
  // C++ ownership keeps the QML engine from deleting the shared object when it lets go of the
  // singleton.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

QDateTime ChatTime::parse(const QString &time) {
  const QString text = time.trimmed();
  if (text.isEmpty()) return {};
  // The service writes "yyyy-MM-dd HH:mm:ss"; ISO forms (with "T", with or without seconds) are read too.
  static const QStringList formats = {QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-dd HH:mm"),
                                      QStringLiteral("yyyy/MM/dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")};
  for (const QString &f : formats) {
    QDateTime dt = QDateTime::fromString(text, f);
    if (dt.isValid()) return dt;
  }
  QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!iso.isValid()) iso = QDateTime::fromString(text, Qt::ISODate);
  // Texts with an offset or "Z" come back in another time spec; converting them makes the date
  // printed at the end the local calendar date.
  if (iso.isValid() && iso.timeSpec() != Qt::LocalTime) iso = iso.toLocalTime();
  return iso;
}

QString ChatTime::formatChatTime(const QString &time, bool chinese, const QDateTime &now) {
  const QDateTime at = parse(time);
  if (!at.isValid()) return {};
  // A time later than `now` gives a negative count and lands in "just now".
  const qint64 secs = at.secsTo(now);
  if (secs < 60) return chinese ? QStringLiteral("刚刚") : QStringLiteral("just now");
  // Integer division truncates, so 125 s gives "2 minutes ago" and 3599 s gives "59 minutes ago".
  const qint64 minutes = secs / 60;
  if (minutes < 60)
    return QString::number(minutes) + (chinese ? QStringLiteral("分钟前") : QStringLiteral("minutes ago"));
  const qint64 hours = minutes / 60;
  if (hours < 24)
    return QString::number(hours) + (chinese ? QStringLiteral("小时前") : QStringLiteral("hours ago"));
  const qint64 days = hours / 24;
  // Days are whole 24-hour spans, not calendar days: 30 h earlier gives "yesterday", and 48 h
  // gives "2 days ago".
  if (days == 1) return chinese ? QStringLiteral("昨天") : QStringLiteral("yesterday");
  if (days < 7)
    return QString::number(days) + (chinese ? QStringLiteral("天前") : QStringLiteral("days ago"));
  return at.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ChatTime::format(const QString &time) const {
  return formatChatTime(time, LocaleProvider::instance()->languageZh(), QDateTime::currentDateTime());
}
