#include <QCoreApplication>
#include <QFont>

// The designs ask for "Alibaba PuHuiTi"; the system's Noto Sans CJK stands in for it. Runs whenever an
// application object is created, before any text is laid out.
static void substituteFonts() {
  QFont::insertSubstitutions(QStringLiteral("Alibaba PuHuiTi"),
                             {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                              QStringLiteral("Noto Sans")});
}
Q_COREAPP_STARTUP_FUNCTION(substituteFonts)
