#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// A byte count in the largest binary unit it reaches (KB, MB or GB), with one decimal.
struct FormatBytesType {
  Q_GADGET
  Q_PROPERTY(QString speed MEMBER speed)
  Q_PROPERTY(QString speedUnit MEMBER speedUnit)
 public:
  QString speed;
  QString speedUnit;
  Q_INVOKABLE QVariantMap toMap() const {
    return {{QStringLiteral("speed"), speed}, {QStringLiteral("speedUnit"), speedUnit}};
  }
  bool operator==(const FormatBytesType &o) const { return speed == o.speed && speedUnit == o.speedUnit; }
};

// Small text formatters shared by the traffic and history screens.
namespace Formatters {
// n bytes: GB from 2^30, MB from 2^20, else KB (there is no byte unit: 0 is "0.0" KB).
FormatBytesType formatBytes(qint64 bytes);
// A date text as "yyyy/MM/dd"; "" when the text is not a readable date.
QString formattedDate(const QString &date);
// A date text as "MM/dd"; "" when the text is not a readable date.
QString extractDay(const QString &date);
// The value of a byte count in the unit 2^shift, rounded to one decimal (2^30: GB, 2^20: MB).
double toUnit(qint64 bytes, int shift);
}  // namespace Formatters
