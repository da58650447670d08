#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The numbers behind the traffic bar chart: one group of two bars (download, upload) per record in the
// order given, one unit for the whole chart, and the vertical scale. The QML chart only draws them.
class ChartBarModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // Traffic records: maps with service keys ("report_date", "down_link", "up_link") or their camelCase
  // forms, or record gadgets with the camelCase properties.
  Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
  // A vertical axis that always tops out at 400 (used while nobody is signed in).
  Q_PROPERTY(bool fixedScale READ fixedScale WRITE setFixedScale NOTIFY changed)
  Q_PROPERTY(QString unit READ unit NOTIFY changed)
  // Each group: {label: "MM/dd", down: number, up: number}.
  Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
  Q_PROPERTY(double axisMax READ axisMax NOTIFY changed)
  // Axis values from 0 to axisMax, bottom first, each {value: number, label: text}.
  Q_PROPERTY(QVariantList ticks READ ticks NOTIFY changed)

 public:
  static constexpr int kPixelsPerRecord = 40;
  static constexpr double kFixedMax = 400;

  explicit ChartBarModel(QObject *parent = nullptr);

  QVariantList records() const { return m_records; }
  void setRecords(const QVariantList &records);
  bool fixedScale() const { return m_fixedScale; }
  void setFixedScale(bool fixed);

  QString unit() const { return m_unit; }
  QVariantList groups() const { return m_groups; }
  double axisMax() const { return m_axisMax; }
  QVariantList ticks() const { return m_ticks; }

  // The chart's scrolling width: 40 pixels per record, never narrower than the given width.
  Q_INVOKABLE double contentWidth(double givenWidth) const;

  // A plain decimal text of an axis value ("0", "2.5", "400").
  static QString axisLabel(double value);

 signals:
  void recordsChanged();
  void changed();

 private:
  void rebuild();

  QVariantList m_records;
  bool m_fixedScale = false;
  QString m_unit = QStringLiteral("MB");
  QVariantList m_groups;
  double m_axisMax = 4;
  QVariantList m_ticks;
};
