/*
 * Checks the three machine fields (model, system version, machine id) by pointing DeviceInfo at a
 * temporary folder laid out like a root file system with setRootForTesting. Each row or test
 * writes the source files under that root, leaves some out, then sets the root and compares the
 * three getters as one list in model, version, id order. The expected values show that trailing
 * newlines are trimmed, that PRETTY_NAME loses its quotes and that a missing file gives an empty
 * string. The tests also check that the values are kept once read, and only read again for a new
 * root.
 */
#include <QtTest>

#include "platform/device_info.h"

class TstDeviceInfo : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls cleanup after every test function and every data row, so a root set in one case
  // never carries over; the empty string puts DeviceInfo back on the real root for realMachine.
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
      // A "-" column writes no file at all, so the getter meets a missing file rather than an
      // empty one; mkpath first creates the parent folders.
      if (content == "-") return;
      QDir().mkpath(QFileInfo(root.filePath(rel)).absolutePath());
      QFile f(root.filePath(rel));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
    };
    put(QStringLiteral("sys/class/dmi/id/product_name"), productName);
    put(QStringLiteral("etc/os-release"), osRelease);
    put(QStringLiteral("etc/machine-id"), machineId);
    // The root is set only after every file is in place, since the fields are read on first use
    // and then kept.
    DeviceInfo::setRootForTesting(root.path());
    QCOMPARE((QStringList{DeviceInfo::model(), DeviceInfo::systemVersion(), DeviceInfo::systemGuid()}),
             expected);
  }

  // Every request's headers carry these fields: they are read once and kept, so a file that changes or goes
  // afterwards changes nothing; a new root (a stand-in machine) is read afresh, not answered from the old one.
  void readOnceAndKept() {
    QTemporaryDir first;
    QTemporaryDir second;
    const auto put = [](const QTemporaryDir &root, const QString &rel, const QByteArray &content) {
      QDir().mkpath(QFileInfo(root.filePath(rel)).absolutePath());
      QFile f(root.filePath(rel));
      // Truncate makes a second write to the same file replace its content instead of leaving the
      // end of the longer old text.
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(content);
    };
    const auto fields = [] {
      return QStringList{DeviceInfo::model(), DeviceInfo::systemVersion(), DeviceInfo::systemGuid()};
    };
    put(first, QStringLiteral("sys/class/dmi/id/product_name"), "Model A\n");
    put(first, QStringLiteral("etc/os-release"), "PRETTY_NAME=\"System A\"\n");
    put(first, QStringLiteral("etc/machine-id"), "aaaa\n");
    put(second, QStringLiteral("sys/class/dmi/id/product_name"), "Model B\n");
    put(second, QStringLiteral("etc/os-release"), "PRETTY_NAME=\"System B\"\n");
    put(second, QStringLiteral("etc/machine-id"), "bbbb\n");
    DeviceInfo::setRootForTesting(first.path());
    QCOMPARE(fields(), (QStringList{"Model A", "System A", "aaaa"}));
    // Rewriting one file and deleting another after the first read must not change any of the
    // three answers.
    put(first, QStringLiteral("etc/os-release"), "PRETTY_NAME=\"System Changed\"\n");
    QVERIFY(QFile::remove(first.filePath(QStringLiteral("etc/machine-id"))));
    QCOMPARE(fields(), (QStringList{"Model A", "System A", "aaaa"}));
    DeviceInfo::setRootForTesting(second.path());
    QCOMPARE(fields(), (QStringList{"Model B", "System B", "bbbb"}));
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
