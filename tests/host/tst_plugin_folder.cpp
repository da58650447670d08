// The program's own plug-in folder as the build makes it: Qt pointed at it alone still finds a platform, and
// reads exactly the picture formats the program uses (PNG built in; GIF, SVG, JPEG, WebP) and no other.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "plugin_folder.h"

class TestPluginFolder : public QObject {
  Q_OBJECT
 private slots:
  void everyLinkResolves() {
    const QDir folder(QStringLiteral(BREVANE_BUILD_DIR "/plugins"));
    QVERIFY(folder.exists(QStringLiteral("platforms/libqxcb.so")));
    QVERIFY(folder.exists(QStringLiteral("platforms/libqoffscreen.so")));
    const QStringList images = QDir(folder.filePath(QStringLiteral("imageformats"))).entryList(QDir::Files);
    QCOMPARE(images.size(), 4);
    for (const QString &name : images)
      QVERIFY2(QFileInfo(folder.filePath("imageformats/" + name)).isReadable(), qPrintable(name));
  }

  void formatsRead() {
    // The application object of this test was made with these paths (main below).
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char *wanted : {"png", "gif", "svg", "jpeg", "webp"})
      QVERIFY2(formats.contains(wanted), wanted);
    for (const char *unwanted : {"tiff", "mng", "tga", "ico", "icns", "wbmp"})
      QVERIFY2(!formats.contains(unwanted), unwanted);
  }

  void findsTheFirstFolderWithPlatforms_data() {
    QTest::addColumn<QStringList>("made");        // folders made under the program's folder, with platforms/
    QTest::addColumn<QStringList>("candidates");  // asked for, in order
    QTest::addColumn<QString>("expected");        // relative to the program's folder; empty: none
    QTest::newRow("build folder") << QStringList{"plugins"} << QStringList{"plugins", "../lib/x/plugins"}
                                  << "plugins";
    QTest::newRow("installed") << QStringList{"../lib/x/plugins"} << QStringList{"plugins", "../lib/x/plugins"}
                               << "../lib/x/plugins";
    QTest::newRow("none: Qt's own paths stay") << QStringList{} << QStringList{"plugins"} << QString();
  }
  void findsTheFirstFolderWithPlatforms() {
    QFETCH(QStringList, made);
    QFETCH(QStringList, candidates);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(program);
    for (const QString &m : made) QDir().mkpath(QDir(program).filePath(m + "/platforms"));
    // A folder without platforms is never chosen: Qt would find no platform and the program would not start.
    QDir().mkpath(QDir(program).filePath(QStringLiteral("empty/imageformats")));
    const QString found = PluginFolder::find(program, QStringList{QStringLiteral("empty")} + candidates);
    QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(QDir(program).filePath(expected)));
  }

  void userPathsFollow() {
    QCOMPARE(PluginFolder::libraryPaths("/own", "/a:/own::/b"), (QStringList{"/own", "/a", "/b"}));
  }
};

int main(int argc, char **argv) {
  QCoreApplication::setLibraryPaths(
      PluginFolder::libraryPaths(QStringLiteral(BREVANE_BUILD_DIR "/plugins"), QString()));
  QGuiApplication app(argc, argv);
  TestPluginFolder test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_plugin_folder.moc"
