/*
 * Unit tests for the byte and date formatters and for ChartBarModel, the model behind the traffic
 * chart. Each _data method fills rows, and QTest runs the matching test once per row, fetching the
 * columns and comparing. The chart cases feed records keyed as the traffic service sends them.
 * They check the single unit for the whole chart, per-record values in it, the axis maximum with
 * five ticks, and the scroll width.
 */
#include <QtTest>

#include "ui/components/chart_bar_model.h"
#include "utils/formatters.h"

class TstFormatters : public QObject {
  Q_OBJECT
 private slots:
  void formatBytes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("unit");
    // The thresholds are binary: below 1048576 bytes the result is KB with one decimal, so 0 and
    // 51 (0.0498 KB) both read 0.0.
    QTest::newRow("zero is kilobytes") << qint64(0) << "0.0"
                                       << "KB";
    QTest::newRow("below one kilobyte") << qint64(51) << "0.0"
                                        << "KB";
    // 1587 / 1024 = 1.5498…, shown as 1.5.
    QTest::newRow("rounds half up") << qint64(1587) << "1.5"
                                    << "KB";
    // 1048575 / 1024 = 1023.999…, which rounds to 1024.0 while the unit stays KB.
    QTest::newRow("one byte below a mebibyte") << qint64(1048575) << "1024.0"
                                               << "KB";
    QTest::newRow("one mebibyte") << qint64(1048576) << "1.0"
                                  << "MB";
    QTest::newRow("one byte below a gibibyte") << qint64(1073741823) << "1024.0"
                                               << "MB";
    QTest::newRow("one gibibyte") << qint64(1073741824) << "1.0"
                                  << "GB";
    // 5 GiB plus 512 MiB is 5905580032 bytes, beyond the 32-bit range, read as 5.5 GB.
    QTest::newRow("beyond 32 bits") << qint64(5) * 1073741824 + 536870912 << "5.5"
                                    << "GB";
  }
  void formatBytes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, speed);
    QFETCH(QString, unit);
    const FormatBytesType f = Formatters::formatBytes(bytes);
    QCOMPARE(f.speed, speed);
    QCOMPARE(f.speedUnit, unit);
    // toMap carries the same two strings under the keys speed and speedUnit.
    QCOMPARE(f.toMap(), (QVariantMap{{"speed", speed}, {"speedUnit", unit}}));
  }

  void dates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("full");
    // extractDay gives MM/dd and formattedDate gives yyyy/MM/dd, from a bare date, a date with
    // time after a space, or an ISO date-time.
    QTest::newRow("date") << "2024-03-05"
                          << "03/05"
                          << "2024/03/05";
    QTest::newRow("date and time") << "2024-12-31 23:59:59"
                                   << "12/31"
                                   << "2024/12/31";
    QTest::newRow("ISO date-time") << "2024-03-05T08:00:00Z"
                                   << "03/05"
                                   << "2024/03/05";
    // The chart and table stay drawable when the service sends something else.
    QTest::newRow("unreadable") << "yesterday"
                                << ""
                                << "";
    // Empty input gives empty strings, as unreadable text does.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
  }
  void dates() {
    QFETCH(QString, text);
    QFETCH(QString, day);
    QFETCH(QString, full);
    QCOMPARE(Formatters::extractDay(text), day);
    QCOMPARE(Formatters::formattedDate(text), full);
  }

  // The whole chart takes one unit: GB as soon as any value of any record reaches 2^30 bytes.
  void chartUnit_data() {
    QTest::addColumn<QVariantList>("records");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QVariantList>("downs");
    QTest::addColumn<QVariantList>("ups");
    // rec builds one snake_case record wrapped as a QVariant.
    auto rec = [](const char *date, qint64 down, qint64 up) {
      return QVariant(QVariantMap{{"report_date", date}, {"down_link", down}, {"up_link", up}});
    };
    const qint64 MiB = 1 << 20, GiB = qint64(1) << 30;
    // GiB - 1 bytes keeps the chart in MB and is expected as 1024.0 there; 25 * MiB / 10 is 2.5
    // MiB.
    QTest::newRow("all below a gibibyte: MB")
        << QVariantList{rec("2024-03-04", 300 * MiB, 25 * MiB / 10), rec("2024-03-05", GiB - 1, 0)} << "MB"
        << QVariantList{300.0, 1024.0} << QVariantList{2.5, 0.0};
    // A single upload of exactly 2^30 bytes switches the whole chart to GB, so the 512 MiB
    // download shows as 0.5.
    QTest::newRow("one upload of exactly a gibibyte: GB")
        << QVariantList{rec("2024-03-04", 512 * MiB, 0), rec("2024-03-05", 0, GiB)} << "GB"
        << QVariantList{0.5, 0.0} << QVariantList{0.0, 1.0};
    // No records still give MB and no groups.
    QTest::newRow("no records") << QVariantList{} << "MB" << QVariantList{} << QVariantList{};
  }
  void chartUnit() {
    QFETCH(QVariantList, records);
    QFETCH(QString, unit);
    QFETCH(QVariantList, downs);
    QFETCH(QVariantList, ups);
    ChartBarModel m;
    m.setRecords(records);
    QCOMPARE(m.unit(), unit);
    QCOMPARE(m.groups().size(), downs.size());
    for (int i = 0; i < downs.size(); ++i) {
      QCOMPARE(m.groups()[i].toMap().value("down").toDouble(), downs[i].toDouble());
      QCOMPARE(m.groups()[i].toMap().value("up").toDouble(), ups[i].toDouble());
    }
  }

  // Records keep their order (oldest first stays left), labels are MM/dd, camelCase maps are read too.
  void chartLabelsAndScale() {
    ChartBarModel m;
    // 700 << 20 is 700 MiB; the camelCase first record and snake_case second are both read.
    m.setRecords({QVariantMap{{"reportDate", "2024-02-28"}, {"downLink", 700 << 20}, {"upLink", 0}},
                  QVariantMap{{"report_date", "2024-03-05"}, {"down_link", 0}, {"up_link", 90 << 20}}});
    QStringList labels;
    for (const QVariant &g : m.groups()) labels << g.toMap().value("label").toString();
    QCOMPARE(labels, (QStringList{"02/28", "03/05"}));
    // The largest value, 700 MB, gives an axis of 800 with steps of 200.
    QCOMPARE(m.axisMax(), 800.0);
    QStringList ticks;
    for (const QVariant &t : m.ticks()) ticks << t.toMap().value("label").toString();
    QCOMPARE(ticks, (QStringList{"0", "200", "400", "600", "800"}));

    // With a fixed scale the axis is 400 although the data reach 700, in steps of 100.
    m.setFixedScale(true);
    QCOMPARE(m.axisMax(), 400.0);
    ticks.clear();
    for (const QVariant &t : m.ticks()) ticks << t.toMap().value("label").toString();
    QCOMPARE(ticks, (QStringList{"0", "100", "200", "300", "400"}));

    // Forty pixels per record, never narrower than the width given.
    QCOMPARE(m.contentWidth(340), 340.0);
    // Twelve records at forty pixels need 480, wider than 340; the two earlier records (80) kept
    // 340.
    QVariantList many;
    for (int i = 0; i < 12; ++i) many << QVariantMap{{"report_date", "2024-03-05"}};
    m.setRecords(many);
    QCOMPARE(m.contentWidth(340), 480.0);
  }

  void chartAxisOfSmallValues() {
    ChartBarModel m;
    // 3/10 of a gibibyte is 322122547 bytes, 307.2 MB.
    m.setRecords({QVariantMap{{"report_date", "2024-03-05"}, {"down_link", (qint64(1) << 30) * 3 / 10}}});
    // Below a gibibyte the chart counts in MB (307.2).
    QCOMPARE(m.unit(), QStringLiteral("MB"));
    QCOMPARE(m.axisMax(), 400.0);
    m.setRecords(
        {QVariantMap{{"report_date", "2024-03-05"}, {"down_link", qint64(1) << 30}, {"up_link", 0}}});
    // Exactly a gibibyte turns the unit to GB with value 1.0, so the axis is 1 with quarter ticks.
    QCOMPARE(m.axisMax(), 1.0);
    QStringList ticks;
    for (const QVariant &t : m.ticks()) ticks << t.toMap().value("label").toString();
    QCOMPARE(ticks, (QStringList{"0", "0.25", "0.5", "0.75", "1"}));
  }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TstFormatters)
#include "tst_formatters.moc"
