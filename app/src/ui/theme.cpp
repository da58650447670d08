/*
 * Holds one parsed theme file as a variant map and answers lookups from it. `load` replaces the
 * map and name together, and only after a successful parse. The lookups (colours, text styles,
 * radii) read nested maps from it and fall back to defaults for missing keys.
 */
#include "ui/theme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

Theme *Theme::instance() {
  static Theme *theme = new Theme();
  return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
  // C++ ownership keeps the QML engine from deleting the process-wide instance.
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  // Programs that never ran the start-up sequence (screen tests, tools) still get the product's palette.
  if (instance()->m_data.isEmpty())
    instance()->load(QStringLiteral(":/assets/theme/purple.json"), QStringLiteral("purple"), nullptr);
  return instance();
}

bool Theme::load(const QString &path, const QString &themeName, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read theme %1: %2").arg(path, file.errorString());
    return false;
  }
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    if (error)
      *error = QStringLiteral("theme %1 is not a JSON object: %2").arg(path, parseError.errorString());
    return false;
  }
  // The name and data change only here, after the parse succeeded, so a failed load leaves the
  // previous theme in place.
  m_name = themeName;
  m_data = doc.object().toVariantMap();
  emit changed();
  return true;
}

QString Theme::color(const QString &key, const QString &fallback) const {
  const QVariant v = colors().value(key);
  if (v.isValid()) return v.toString();
  // The set is mutable because `color` is const; it limits the warning to the first lookup of each
  // missing key.
  if (!m_missingColours.contains(key)) {
    m_missingColours.insert(key);
    qWarning("theme %s has no colour \"%s\"", qPrintable(m_name), qPrintable(key));
  }
  return fallback;
}

QColor Theme::withAlpha(const QString &key, qreal alpha) const {
  QColor c = QColor::fromString(color(key));
  // The opacity is clamped, e.g. 1.5 becomes 1 and -0.2 becomes 0.
  c.setAlphaF(qBound(0.0, alpha, 1.0));
  return c;
}

QFont Theme::textStyle(const QString &style) const {
  const QVariantMap styleDef = m_data.value(QStringLiteral("textStyles")).toMap().value(style).toMap();
  QFont font(fontFamily());
  // An unknown style name yields an empty map, so the font falls back to 14 pixels at weight 400.
  font.setPixelSize(styleDef.value(QStringLiteral("size"), 14).toInt());
  font.setWeight(static_cast<QFont::Weight>(styleDef.value(QStringLiteral("weight"), 400).toInt()));
  return font;
}

QFont Theme::getFont(const QFont &font) const {
  QFont out(font);
  // `pixelSize` is -1 for a font set in points, so the point size is used instead; 10.5 points
  // becomes 10 pixels, and anything below 1 becomes 1.
  const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
  out.setPixelSize(qMax(1, static_cast<int>(size)));
  return out;
}

int Theme::radius(const QString &key, int fallback) const {
  const QVariant v = m_data.value(QStringLiteral("radius")).toMap().value(key);
  return v.isValid() ? v.toInt() : fallback;
}
