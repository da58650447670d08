#include <QtTest>

#include "platform/device_info.h"

class TstDeviceInfo : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { DeviceInfo::setRootForTesting(QString()); }

  void fromFiles_data() {
    QTest::addColumn<QByteArray>("productName");  // "-" = file absent
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QByteArray>("machineId");
    QTest::addColumn<QStringList>("expected");  // model, version, guid
    QTest::newRow("all readable")
        << QByteArray("20XW0055GE\n")
        << QByteArray("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")
        << QByteArray("0123456789abcdef0123456789abcdef\n")
        << QStringList{"20XW0055GE", "Debian GNU/Linux 12 (bookworm)", "0123456789abcdef0123456789abcdef"};
    QTest::newRow("unquoted name, no machine id")
        << QByteArray("Virtual Machine") << QByteArray("ID=x\nPRETTY_NAME=Plain Linux 1\n") << QByteArray("-")
        << QStringList{"Virtual Machine", "Plain Linux 1", ""};
    QTest::newRow("nothing readable")
        << QByteArray("-") << QByteArray("-") << QByteArray("-") << QStringList{"", "", ""};
  }

  void fromFiles() {
    QFETCH(QByteArray, productName);
    QFETCH(QByteArray, osRelease);
    QFETCH(QByteArray, machineId);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    const auto put = [&](const QString &rel, const QByteArray &content) {
      if (content == "-") return;
      QDir().mkpath(QFileInfo(root.filePath(rel)).absolutePath());
      QFile f(root.filePath(rel));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    };
    put(QStringLiteral("sys/class/dmi/id/product_name"), productName);
    put(QStringLiteral("etc/os-release"), osRelease);
    put(QStringLiteral("etc/machine-id"), machineId);
    DeviceInfo::setRootForTesting(root.path());
    QCOMPARE((QStringList{DeviceInfo::model(), DeviceInfo::systemVersion(), DeviceInfo::systemGuid()}),
             expected);
  }

  // The real machine: whatever it reports comes back trimmed, and nothing throws.
  void realMachine() {
    for (const QString &v : {DeviceInfo::model(), DeviceInfo::systemVersion(), DeviceInfo::systemGuid()}) {
      QCOMPARE(v, v.trimmed());
    }
    QVERIFY(!DeviceInfo::systemVersion().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstDeviceInfo)
#include "tst_device_info.moc"
