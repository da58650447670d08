#include "ui/components/chart_bar_model.h"

#include <QMetaProperty>
#include <algorithm>
#include <cmath>

#include "utils/formatters.h"

namespace {
constexpr qint64 kGiB = qint64(1) << 30;

// Reads one field of a record given as a map (either key form) or as a gadget.
QVariant field(const QVariant &record, const char *serviceKey, const char *camelKey) {
  if (record.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = record.toMap();
    const QString s = QString::fromLatin1(serviceKey);
    if (map.contains(s)) return map.value(s);
    return map.value(QString::fromLatin1(camelKey));
  }
  const QMetaObject *mo = record.metaType().metaObject();
  if (!mo) return {};
  const int index = mo->indexOfProperty(camelKey);
  if (index < 0) return {};
  return mo->property(index).readOnGadget(record.constData());
}

qint64 bytesOf(const QVariant &record, const char *serviceKey, const char *camelKey) {
  bool ok = false;
  const qint64 v = field(record, serviceKey, camelKey).toLongLong(&ok);
  return ok ? v : 0;
}

// A step of 1, 2, 2.5 or 5 times a power of ten, so four or five intervals cover the largest value.
double niceStep(double maxValue) {
  const double raw = maxValue / 4.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (f * magnitude >= raw) return f * magnitude;
  }
  return 10.0 * magnitude;
}
}  // namespace

ChartBarModel::ChartBarModel(QObject *parent) : QObject(parent) { rebuild(); }

void ChartBarModel::setRecords(const QVariantList &records) {
  // The shell passes its list again on every change of its state (each second while connected); the same
  // records leave the chart and everything bound to it alone.
  if (records == m_records) return;
  m_records = records;
  rebuild();
  emit recordsChanged();
}

void ChartBarModel::setFixedScale(bool fixed) {
  if (m_fixedScale == fixed) return;
  m_fixedScale = fixed;
  rebuild();
}

double ChartBarModel::contentWidth(double givenWidth) const {
  return std::max(givenWidth, double(kPixelsPerRecord) * m_records.size());
}

QString ChartBarModel::axisLabel(double value) {
  // Steps are 1, 2, 2.5 or 5 times a power of ten: two decimals show every value of a scale below 1.
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

void ChartBarModel::rebuild() {
  bool gigabytes = false;
  for (const QVariant &r : std::as_const(m_records)) {
    if (bytesOf(r, "down_link", "downLink") >= kGiB || bytesOf(r, "up_link", "upLink") >= kGiB) {
      gigabytes = true;
      break;
    }
  }
  const int shift = gigabytes ? 30 : 20;
  m_unit = gigabytes ? QStringLiteral("GB") : QStringLiteral("MB");

  m_groups.clear();
  double largest = 0;
  for (const QVariant &r : std::as_const(m_records)) {
    const double down = Formatters::toUnit(bytesOf(r, "down_link", "downLink"), shift);
    const double up = Formatters::toUnit(bytesOf(r, "up_link", "upLink"), shift);
    largest = std::max({largest, down, up});
    m_groups.append(QVariantMap{
        {QStringLiteral("label"), Formatters::extractDay(field(r, "report_date", "reportDate").toString())},
        {QStringLiteral("down"), down},
        {QStringLiteral("up"), up}});
  }

  double step;
  if (m_fixedScale) {
    m_axisMax = kFixedMax;
    step = kFixedMax / 4;
  } else if (largest <= 0) {
    m_axisMax = 4;
    step = 1;
  } else {
    step = niceStep(largest);
    m_axisMax = std::ceil(largest / step - 1e-9) * step;
  }
  m_ticks.clear();
  const int count = int(std::llround(m_axisMax / step));
  for (int i = 0; i <= count; ++i) {
    const double v = step * i;
    m_ticks.append(QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("label"), axisLabel(v)}});
  }
  emit changed();
}
