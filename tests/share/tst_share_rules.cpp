/*
 * Checks the pure rules behind the share, device and history screens without a window. It covers
 * splitting the device list around this machine, platform pictures, record defaults, history table
 * rows, chart units and connection report text. Data-driven tests declare columns and rows in
 * their `_data` slot, and the matching slot reads each row back with QFETCH in the same column
 * order. The two helpers in the anonymous namespace build the service-shaped maps these rules take
 * as input.
 */
#include <QtTest>

#include "records/device_type.h"
#include "records/user_share_total.h"
#include "ui/components/chart_bar_model.h"
#include "ui/device/device_controller.h"
#include "ui/history/conn_report_controller.h"
#include "ui/history/history_table_model.h"

namespace {
// Exact binary sizes, so rows can sit one byte either side of a unit boundary; kMiB is 1048576 and
// kGiB is 1073741824.
constexpr qint64 kMiB = qint64(1) << 20;
constexpr qint64 kGiB = qint64(1) << 30;

// `online` is inserted only when valid, so passing QVariant() tests the path where the service
// leaves the field out entirely.
DeviceTypeList device(const QString &id, const QVariant &online, qlonglong bindingId = 1) {
  QVariantMap map{{QStringLiteral("device_id"), id}, {QStringLiteral("id"), bindingId}};
  if (online.isValid()) map.insert(QStringLiteral("online"), online);
  return DeviceTypeList::fromMap(map);
}

// Every record uses the same country, so the location assertions vary only in how the name is
// joined on.
QVariantMap record(const QString &date, qint64 down, qint64 up, const QString &name = QString()) {
  return {{QStringLiteral("report_date"), date},
          {QStringLiteral("down_link"), down},
          {QStringLiteral("up_link"), up},
          {QStringLiteral("country_name"), QStringLiteral("日本")},
          {QStringLiteral("name"), name}};
}
}  // namespace

class TstShareRules : public QObject {
  Q_OBJECT

 private slots:
  // Which listed device is this one, what is left for "other devices", and the connected count.
  void splitDevices_data() {
    QTest::addColumn<QList<DeviceTypeList>>("devices");
    QTest::addColumn<QString>("thisId");
    QTest::addColumn<qlonglong>("localId");
    QTest::addColumn<QList<qlonglong>>("otherIds");
    QTest::addColumn<int>("connected");

    // A local id of 0 means no listed device matched, so both stay in "others"; only "a" has
    // online 1, giving a connected count of 1.
    QTest::newRow("no device is this one") << QList<DeviceTypeList>{device("a", 1, 1), device("b", 0, 2)}
                                           << QStringLiteral("me") << 0LL << QList<qlonglong>{1, 2} << 1;
    // The connected count includes this device: "a" and "me" are both online, so 2, while only ids
    // 1 and 3 are left as others.
    QTest::newRow("two connected, one of them this one")
        << QList<DeviceTypeList>{device("a", 1, 1), device("me", 1, 2), device("c", 0, 3)}
        << QStringLiteral("me") << 2LL << QList<qlonglong>{1, 3} << 2;
    QTest::newRow("online missing reads as not connected")
        << QList<DeviceTypeList>{device("me", QVariant(), 1), device("b", QVariant(), 2)}
        << QStringLiteral("me") << 1LL << QList<qlonglong>{2} << 0;
    // Neither the integer 2 nor the string "1" may count as connected; the expected count is 0.
    QTest::newRow("online other than 1 is not connected")
        << QList<DeviceTypeList>{device("a", 2, 1), device("b", QStringLiteral("1"), 2)}
        << QStringLiteral("me") << 0LL << QList<qlonglong>{1, 2} << 0;
    // A machine that reports no identifier cannot claim a listed device with an empty one.
    QTest::newRow("empty identifier matches nothing")
        << QList<DeviceTypeList>{device("", 0, 1), device("b", 1, 2)} << QString() << 0LL
        << QList<qlonglong>{1, 2} << 1;
    QTest::newRow("empty list") << QList<DeviceTypeList>{} << QStringLiteral("me") << 0LL
                                << QList<qlonglong>{} << 0;
  }
  void splitDevices() {
    QFETCH(QList<DeviceTypeList>, devices);
    QFETCH(QString, thisId);
    QFETCH(qlonglong, localId);
    QFETCH(QList<qlonglong>, otherIds);
    QFETCH(int, connected);
    const DeviceController::Split split = DeviceController::split(devices, thisId);
    QCOMPARE(split.local.id, localId);
    // With no match, the whole local entry must equal a default-constructed one, not merely carry
    // id 0.
    if (localId == 0) QCOMPARE(split.local, DeviceTypeList());
    QList<qlonglong> others;
    for (const auto &d : split.others) others << d.id;
    QCOMPARE(others, otherIds);
    QCOMPARE(split.connected, connected);
  }

  void platformPicture_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("picture");
    // Platforms arrive as numeric strings; anything other than "3" or "4", including empty, gets
    // the phone picture.
    QTest::newRow("macOS") << "3"
                           << "device_mac.svg";
    QTest::newRow("Windows") << "4"
                             << "device_pc.svg";
    QTest::newRow("iOS") << "2"
                         << "device_phone.svg";
    QTest::newRow("Android") << "1"
                             << "device_phone.svg";
    QTest::newRow("unknown") << ""
                             << "device_phone.svg";
  }
  void platformPicture() {
    QFETCH(QString, platform);
    QFETCH(QString, picture);
    const QString path = DeviceController::platformPicture(platform);
    QVERIFY2(path.endsWith(picture), qPrintable(path));
    // Also checks that the asset exists in the source tree, so a renamed SVG fails even when the
    // returned path still ends with the expected name.
    QVERIFY(QFile::exists(QStringLiteral(BREVANE_SOURCE_ASSETS "/svg_pc/") + picture));
  }

  void recordsDefaults() {
    const auto total = UserShareTotal::fromMap({{QStringLiteral("user_count"), 3}});
    // Fields missing from the map default to 0.
    QCOMPARE(total.rewardTime, 0);
    QCOMPARE(total.userCount, 3);
    const auto list =
        DeviceType::fromMap({{QStringLiteral("list"),
                              QVariantList{QVariantMap{{QStringLiteral("device_id"), QStringLiteral("x")}},
                                           QVariantMap{{QStringLiteral("online"), QVariant()}}}}});
    QCOMPARE(list.list.size(), 2);
    QCOMPARE(list.list[0].deviceId, QStringLiteral("x"));
    // A null `online` reads as 0, the same as not connected.
    QCOMPARE(list.list[1].online, 0);
    // toMap writes camelCase keys, so `device_id` read in comes back out as `deviceId`.
    QCOMPARE(list.list[0].toMap().value(QStringLiteral("deviceId")).toString(), QStringLiteral("x"));
  }

  // The table is newest first for a list sent oldest first; dates that cannot be read stay empty.
  void historyRows() {
    // Sent oldest first, so the model's reversal puts "new" at row 0 and "old" at row 2; the
    // middle record's date is unreadable.
    const QVariantList records{record(QStringLiteral("2024-03-05"), kMiB - 1, 0, QStringLiteral("old")),
                               record(QStringLiteral("not a date"), kMiB, kGiB, QStringLiteral("mid")),
                               record(QStringLiteral("2024-03-07"), kGiB - 1, 1, QStringLiteral("new"))};
    const QVariantList rows = HistoryTableModel::rowsOf(records);
    QCOMPARE(rows.size(), 3);
    const auto row = [&](int i, const char *key) {
      return rows[i].toMap().value(QLatin1String(key)).toString();
    };
    // In the table, country and name are joined by a newline.
    QCOMPARE(row(0, "location"), QStringLiteral("日本\nnew"));
    QCOMPARE(row(0, "date"), QStringLiteral("2024/03/07"));
    QCOMPARE(row(1, "date"), QString());
    QCOMPARE(row(1, "down"), QStringLiteral("1.0 MB"));
    QCOMPARE(row(1, "up"), QStringLiteral("1.0 GB"));
    QCOMPARE(row(2, "date"), QStringLiteral("2024/03/05"));
    // 1048575 bytes is 1023.999 KB, which rounds to one decimal as "1024.0 KB" rather than
    // switching to MB.
    QCOMPARE(row(2, "down"), QStringLiteral("1024.0 KB"));
    // Each row carries its source record unchanged, so a tap can hand the raw map on.
    QCOMPARE(rows[2].toMap().value(QStringLiteral("record")).toMap(), records[0].toMap());
  }

  // The chart keeps the service's order, labels MM/dd (empty for an unreadable date), and switches the whole
  // chart to GB at exactly 1 GiB in either direction.
  void chartOrderAndUnit_data() {
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<QString>("unit");
    QTest::newRow("just below 1 GiB") << kGiB - 1 << "MB";
    QTest::newRow("exactly 1 GiB") << kGiB << "GB";
  }
  void chartOrderAndUnit() {
    QFETCH(qint64, largest);
    QFETCH(QString, unit);
    ChartBarModel model;
    // The largest value sits in the up link of the undated middle record, so the unit must be
    // chosen from both directions across all records, not only dated ones.
    model.setRecords({record(QStringLiteral("2024-03-05"), 10 * kMiB, 0),
                      record(QStringLiteral("junk"), 0, largest),
                      record(QStringLiteral("2024-03-07"), 0, 0)});
    QCOMPARE(model.unit(), unit);
    const QVariantList groups = model.groups();
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("03/05"));
    QCOMPARE(groups[1].toMap().value(QStringLiteral("label")).toString(), QString());
    QCOMPARE(groups[2].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("03/07"));
  }

  void reportValues_data() {
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("shown");
    // Only text before the first dot is kept; a string with no dot is returned whole.
    QTest::newRow("cut at the dot") << "1:02:03.000000"
                                    << "1:02:03";
    QTest::newRow("first dot only") << "0:00:05.5.1"
                                    << "0:00:05";
    QTest::newRow("whole without a dot") << "45:10"
                                         << "45:10";
    QTest::newRow("empty") << ""
                           << "";
  }
  void reportValues() {
    QFETCH(QString, duration);
    QFETCH(QString, shown);
    QCOMPARE(ConnReportController::durationText(duration), shown);
  }

  void reportDataSum() {
    ConnReportController report;
    // Down kGiB - kMiB plus up kMiB totals exactly kGiB, so "1.0 GB" shows that dataUsed adds both
    // directions before choosing the unit.
    QVariantMap r = record(QStringLiteral("2024-03-05"), kGiB - kMiB, kMiB, QStringLiteral("Tokyo 01"));
    r.insert(QStringLiteral("duration"), QStringLiteral("0:45:00.000000"));
    report.setRecord(r);
    QCOMPARE(report.dataUsed(), QStringLiteral("1.0 GB"));
    // The report joins country and name with " - ", unlike the newline used in the history table.
    QCOMPARE(report.location(), QStringLiteral("日本 - Tokyo 01"));
    QCOMPARE(report.duration(), QStringLiteral("0:45:00"));
    QCOMPARE(ConnReportController::dataUsedText(kMiB - 1, 0), QStringLiteral("1024.0 KB"));
  }
};

// Runs without a GUI application, so the models and controllers tested here must not require one.
QTEST_GUILESS_MAIN(TstShareRules)
#include "tst_share_rules.moc"
