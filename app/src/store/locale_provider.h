#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

class QTranslator;

// The language the user chose: "zh" shows the Chinese texts (the source language), every other code shows
// the English catalogue. Kept under the preference "lang", which the HTTP layer also reads.
class LocaleProvider : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString locale READ locale NOTIFY changed)
  Q_PROPERTY(bool languageZh READ languageZh NOTIFY changed)

 public:
  // The application's instance: created with the operating system's locale, then loaded.
  static LocaleProvider *instance();

  // A provider that starts from `systemLocale`; call loadLocale() to apply the stored choice.
  explicit LocaleProvider(const QLocale &systemLocale, QObject *parent = nullptr);
  ~LocaleProvider() override;

  QString locale() const { return m_locale; }
  // True exactly when the language code is "zh"; screens pick Chinese or English service fields by it.
  bool languageZh() const { return m_locale == QLatin1String("zh"); }

  // Reads "lang"; on a first start decides from the system locale and stores that choice.
  void loadLocale();
  // Switches the language (no-op for the current one), redraws every text and stores "lang".
  Q_INVOKABLE void setLocale(const QString &code);

  // Text form of a locale: language and region joined by "_", for example "en_GB".
  static QString localeText(const QLocale &locale);

 signals:
  void changed();
  // The catalogue in force changed: every text on screen is to be redrawn.
  void translatorChanged();

 private:
  void applyTranslator();

  QString m_locale;
  QTranslator *m_translator = nullptr;
  bool m_installed = false;
};
