#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantMap>

// The component kit's theme: colours and sizes read from "assets/theme/purple.json" at start-up, under the
// theme name "purple". Every component reads its colours from here.
class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed)
  Q_PROPERTY(QVariantMap data READ data NOTIFY changed)
  Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
  Q_PROPERTY(int animationMs READ animationMs CONSTANT)

 public:
  static Theme *instance();
  static Theme *create(QQmlEngine *, QJSEngine *);

  // Reads and parses the theme file; on failure leaves the theme unchanged and fills *error.
  bool load(const QString &path, const QString &themeName, QString *error);

  QString name() const { return m_name; }
  QVariantMap colors() const { return m_data.value(QStringLiteral("colors")).toMap(); }
  QVariantMap data() const { return m_data; }
  QString fontFamily() const { return QStringLiteral("Alibaba PuHuiTi"); }
  int animationMs() const { return 200; }

  // The theme colour of that name. QML names colours only; the theme file is their one source. A name the
  // theme lacks logs a warning (once per name) and reads as the fallback, black unless given.
  Q_INVOKABLE QString color(const QString &key, const QString &fallback = QStringLiteral("#000000")) const;
  // The theme colour of that name at the given opacity (0 to 1), for fades of a palette colour.
  Q_INVOKABLE QColor withAlpha(const QString &key, qreal alpha) const;
  // One of the fifteen text styles (displayLarge … labelSmall), always in the product's font family.
  Q_INVOKABLE QFont textStyle(const QString &style) const;
  // A font whose pixel size is the given size cut to a whole number (line height follows the size).
  Q_INVOKABLE QFont getFont(const QFont &font) const;
  Q_INVOKABLE int radius(const QString &key, int fallback = 0) const;

 signals:
  void changed();

 private:
  explicit Theme(QObject *parent = nullptr) : QObject(parent) {}
  QString m_name;
  QVariantMap m_data;
  mutable QSet<QString> m_missingColours;
};
