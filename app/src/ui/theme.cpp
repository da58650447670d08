#include "ui/theme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

Theme *Theme::instance() {
  static Theme *theme = new Theme();
  return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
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
    if (error) *error = QStringLiteral("theme %1 is not a JSON object: %2").arg(path, parseError.errorString());
    return false;
  }
  m_name = themeName;
  m_data = doc.object().toVariantMap();
  emit changed();
  return true;
}

QString Theme::color(const QString &key, const QString &fallback) const {
  const QVariant v = colors().value(key);
  return v.isValid() ? v.toString() : fallback;
}
