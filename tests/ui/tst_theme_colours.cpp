/*
 * Enforces that QML takes its colours from the theme. A line-based checker scans each QML source
 * for Theme.color and Theme.withAlpha calls and for Theme.colors look-ups, checks each name
 * against the theme file's colour map, and flags quoted hex or named colours as well as Qt colour
 * constructors built only from numbers. The theme file and the QML tree are found under the
 * directory in an environment variable and read once in initTestCase into m_theme, which every
 * later test uses. Table rows test the checker itself before it runs over every QML file, and two
 * further tests cover the Theme object's fallback for unknown names and its faded colours.
 */
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include "ui/theme.h"

// The theme file is the one place colours are written down: QML names them (Theme.color("name")) and never
// spells a colour out, and every name it uses exists in the theme.
namespace {

// The root of the source tree comes from the environment; an unset variable gives an empty path,
// which initTestCase rejects.
QString sourceDir() { return qEnvironmentVariable("BREVANE_SOURCE_DIR"); }

// Returns the object under "colors" in the theme JSON; a missing file, invalid JSON or a missing
// key all give an empty object.
QJsonObject themeColours() {
  QFile file(QDir(sourceDir()).filePath(QStringLiteral("app/assets/theme/purple.json")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("colors")).toObject();
}

bool isLiteralColour(const QString &s) {
  // Accepts # followed by exactly 3, 4, 6 or 8 hex digits.
  static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3,4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
  if (hex.match(s).hasMatch()) return true;
  // "transparent" means "no colour", not a palette entry.
  const QString lower = s.toLower();
  // Any other word counts as a colour only if it is one of Qt's colour names, compared in lower
  // case, so "Black" is caught too.
  return lower != QStringLiteral("transparent") && QColor::colorNames().contains(lower);
}

// Arguments made of numbers and arithmetic only, e.g. "0xA4 / 255, 0x7F / 255, 1, 0.5".
bool isConstantExpression(QString args) {
  // Numbers include hex, decimals and fractions with a leading dot, such as .5.
  static const QRegularExpression numbers(QStringLiteral("0[xX][0-9A-Fa-f]+|\\d+(\\.\\d*)?|\\.\\d+"));
  static const QRegularExpression arithmetic(QStringLiteral("^[\\s,.+\\-*/()]*$"));
  // Each number becomes 0 and then every 0 is removed, so "0xA4 / 255, 1, 0.5" shrinks to " / ,  ,
  // "; any text left beyond spaces, commas, dots, operators and brackets, such as base.r, fails
  // the match.
  args.replace(numbers, QStringLiteral("0"));
  args.remove(QLatin1Char('0'));
  return arithmetic.match(args).hasMatch();
}

// The colour problems of one QML source, one message per problem, each starting with "<line>: ".
QStringList colourProblems(const QString &source, const QJsonObject &theme) {
  // The argument capture stops at any parenthesis, so only calls with flat arguments are matched.
  static const QRegularExpression themeCall(QStringLiteral("Theme\\.color\\(([^()]*)\\)"));
  static const QRegularExpression singleName(QStringLiteral("^\\s*\"(\\w+)\"\\s*$"));
  static const QRegularExpression alphaCall(QStringLiteral("Theme\\.withAlpha\\(([^()]*)\\)"));
  // withAlpha must get one quoted name made of word characters and a plain number, so a hex
  // literal or a variable fails.
  static const QRegularExpression nameAndNumber(QStringLiteral("^\\s*\"(\\w+)\"\\s*,\\s*[\\d.]+\\s*$"));
  // Matches both Theme.colors.name and Theme.colors["name"] or ['name']; only one of the two
  // groups captures.
  static const QRegularExpression themeProperty(
      QStringLiteral("Theme\\.colors(?:\\.(\\w+)|\\[\\s*[\"'](\\w+)[\"']\\s*\\])"));
  // Quoted strings in either quote style, without escapes inside.
  static const QRegularExpression stringLiteral(QStringLiteral("\"([^\"\\\\]*)\"|'([^'\\\\]*)'"));
  // The arguments may hold one level of inner parentheses, as in Qt.rgba((a + b) / 2, 0, 0, 1).
  static const QRegularExpression colourConstructor(
      QStringLiteral("Qt\\.(rgba|rgb|hsla|hsl|hsva|hsv)\\(([^()]*(?:\\([^()]*\\)[^()]*)*)\\)"));

  QStringList out;
  const QStringList lines = source.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // Messages carry line numbers counted from 1.
    const QString at = QStringLiteral("%1: ").arg(i + 1);
    // Reports a name the theme map lacks, quoting the whole call or property so the message shows
    // where it is.
    const auto checkName = [&](const QString &name, const QString &what) {
      if (!theme.contains(name))
        out << at + QStringLiteral("%1 names \"%2\", which the theme lacks").arg(what, name);
    };
    // Theme look-ups: one literal name that the theme defines, no fallback at the call site.
    for (auto it = themeCall.globalMatch(line); it.hasNext();) {
      const auto m = it.next();
      const auto name = singleName.match(m.captured(1));
      // A variable, or a second argument such as a fallback colour, fails the single-name pattern.
      if (!name.hasMatch())
        out << at + QStringLiteral("%1 must take exactly one literal colour name").arg(m.captured(0));
      else
        checkName(name.captured(1), m.captured(0));
    }
    for (auto it = alphaCall.globalMatch(line); it.hasNext();) {
      const auto m = it.next();
      const auto name = nameAndNumber.match(m.captured(1));
      if (!name.hasMatch())
        out << at + QStringLiteral("%1 must take a literal colour name and an opacity").arg(m.captured(0));
      else
        checkName(name.captured(1), m.captured(0));
    }
    for (auto it = themeProperty.globalMatch(line); it.hasNext();) {
      const auto m = it.next();
      // Takes the dotted name when there is one, otherwise the bracketed one.
      checkName(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1), m.captured(0));
    }
    // The arguments of theme calls are blanked before the literal scan, so a name like "orange" or
    // a fallback hex that was already reported is not flagged a second time.
    line.replace(themeCall, QStringLiteral("Theme.color(_)"));
    line.replace(alphaCall, QStringLiteral("Theme.withAlpha(_)"));
    for (auto it = stringLiteral.globalMatch(line); it.hasNext();) {
      const auto m = it.next();
      // Strips the quotes; "transparent", plain text and urls fail isLiteralColour, while "#fff"
      // passes.
      const QString text = m.captured(0).mid(1, m.capturedLength(0) - 2);
      if (isLiteralColour(text)) out << at + QStringLiteral("literal colour %1").arg(m.captured(0));
    }
    for (auto it = colourConstructor.globalMatch(line); it.hasNext();) {
      const auto m = it.next();
      // Only constructors with all-numeric arguments are flagged; colours computed from other
      // values, like base.r, pass.
      if (isConstantExpression(m.captured(2)))
        out << at + QStringLiteral("constant colour %1").arg(m.captured(0));
    }
  }
  return out;
}

}  // namespace

class TstThemeColours : public QObject {
  Q_OBJECT
  QJsonObject m_theme;

 private slots:
  void initTestCase() {
    // Without the source directory neither the theme nor the QML can be found, so the whole test
    // stops here.
    QVERIFY2(!sourceDir().isEmpty(), "BREVANE_SOURCE_DIR is not set");
    m_theme = themeColours();
    // Requiring more than 20 entries catches a missing or misread file, which would otherwise make
    // every name look unknown.
    QVERIFY2(m_theme.size() > 20, "the theme file has no colours");
  }

  // The checker itself: what it must flag and what it must let through.
  void checker_data() {
    // Each row pairs a source snippet with the number of problems the checker must report for it.
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("problems");
    QTest::newRow("theme name") << R"(color: Theme.color("primary"))" << 0;
    // Expects the theme to define "orange"; because it sits inside Theme.color, it also escapes
    // the literal scan.
    QTest::newRow("theme name that is also a colour word") << R"(color: Theme.color("orange"))" << 0;
    QTest::newRow("transparent") << R"(color: "transparent"; fillColor: 'transparent')" << 0;
    QTest::newRow("computed from a theme colour") << R"(color: Qt.rgba(base.r, base.g, base.b, 0.5))" << 0;
    QTest::newRow("text and urls") << R"(text: qsTr("White list"); source: "qrc:/a.svg#ABC1")" << 0;
    QTest::newRow("theme colour faded") << R"(color: Theme.withAlpha("accentGradient", 0.5))" << 0;
    QTest::newRow("theme colours property") << R"(color: Theme.colors.primary)" << 0;
    QTest::newRow("hex") << R"(color: "#7B4DFF")" << 1;
    QTest::newRow("hex with alpha, single quotes") << R"(border.color: '#1A000000')" << 1;
    QTest::newRow("short hex in a condition") << R"(color: hovered ? "#fff" : Theme.color("card"))" << 1;
    // Both branches are counted: a colour word in lower case and one capitalised.
    QTest::newRow("named colours") << R"(color: on ? "white" : "Black")" << 2;
    QTest::newRow("constant rgba") << R"(GradientStop { color: Qt.rgba(0xA4 / 255, 0x7F / 255, 1, 0.5) })"
                                   << 1;
    // Numbers with a leading dot, such as .5, count as constants too.
    QTest::newRow("constant hsla") << R"(color: Qt.hsla(0.5, 1, .5, 1))" << 1;
    QTest::newRow("fallback at the call site") << R"(color: Theme.color("primary", "#7B4DFF"))" << 1;
    QTest::newRow("misspelt name") << R"(color: Theme.color("primray"))" << 1;
    QTest::newRow("name from a variable") << R"(color: Theme.color(key))" << 1;
    QTest::newRow("faded misspelt name") << R"(color: Theme.withAlpha("acent", 0.5))" << 1;
    QTest::newRow("faded literal") << R"(color: Theme.withAlpha("#A47FFF", 0.5))" << 1;
    // Both property forms are checked on one line, giving two problems.
    QTest::newRow("misspelt property")
        << R"(color: Theme.colors.primray; border.color: Theme.colors["bordr"])" << 2;
    QTest::newRow("line numbers") << "Item {\n  color: \"red\"\n}" << 1;
  }
  void checker() {
    QFETCH(QString, source);
    QFETCH(int, problems);
    const QStringList found = colourProblems(source, m_theme);
    // The messages found become the failure text, so a wrong count shows what was flagged.
    QVERIFY2(found.size() == problems, qPrintable(found.join(QStringLiteral("; "))));
    // Only the line-number row starts this way.
    if (source.startsWith(QStringLiteral("Item {\n")))
      QVERIFY(found.value(0).startsWith(QStringLiteral("2: ")));
  }

  // Every QML file of the application names its colours from the theme.
  void qmlUsesThemeColoursOnly() {
    QStringList problems;
    int files = 0;
    // Walks every .qml file under app/qml, subdirectories included.
    QDirIterator it(QDir(sourceDir()).filePath(QStringLiteral("app/qml")), {QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
      ++files;
      // Paths relative to the source root keep each message short, in the form file:line: problem.
      const QString rel = QDir(sourceDir()).relativeFilePath(file.fileName());
      for (const QString &p : colourProblems(QString::fromUtf8(file.readAll()), m_theme))
        problems << rel + QLatin1Char(':') + p;
    }
    // Twenty files or fewer means the tree was not found, which would otherwise pass with no
    // problems reported.
    QVERIFY2(files > 20, "found no QML sources");
    // One line each: a failure message alone would be cut short.
    for (const QString &p : std::as_const(problems)) qWarning("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 colour problems, listed above").arg(problems.size())));
  }

  // The theme's entries are all colours QML can read.
  void themeValuesAreColours() {
    for (auto it = m_theme.constBegin(); it != m_theme.constEnd(); ++it) {
      // Each value must be a string that starts with # and that QColor accepts, so a named colour
      // in the theme itself is refused, and so is a non-string value, which reads as empty.
      const QString value = it.value().toString();
      QVERIFY2(value.startsWith(QLatin1Char('#')) && QColor::isValidColorName(value),
               qPrintable(it.key() + ": " + value));
    }
  }

  // A name the loaded theme lacks reads as black and says so once in the log.
  void missingNameFallsBackLoudly() {
    // A known name returns the theme file's string for it.
    Theme *theme = Theme::create(nullptr, nullptr);
    QCOMPARE(theme->color(QStringLiteral("primary")), m_theme.value(QStringLiteral("primary")).toString());
    // The first miss must log a warning naming the colour and return black.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchColour")));
    QCOMPARE(theme->color(QStringLiteral("noSuchColour")), QStringLiteral("#000000"));
    // From here on any warning naming it fails the test, so a second miss must stay silent.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("noSuchColour")));
    QCOMPARE(theme->color(QStringLiteral("noSuchColour")), QStringLiteral("#000000"));
  }

  // A faded palette colour is the same colour Qt.rgba gives for those components and opacity.
  void fadedColour() {
    Theme *theme = Theme::create(nullptr, nullptr);
    // The expected colour keeps the base's red, green and blue and sets only the alpha.
    const QColor base = QColor::fromString(m_theme.value(QStringLiteral("accentGradient")).toString());
    for (const qreal alpha : {0.0, 0.5, 1.0}) {
      const QColor expected = QColor::fromRgbF(base.redF(), base.greenF(), base.blueF(), alpha);
      // rgba64 compares all four channels at 16-bit precision.
      QCOMPARE(theme->withAlpha(QStringLiteral("accentGradient"), alpha).rgba64(), expected.rgba64());
    }
  }
};

QTEST_MAIN(TstThemeColours)
#include "tst_theme_colours.moc"
