/*
 * Tracks the interface language, stored under "lang", and installs or removes a single English
 * translator depending on languageZh(). The singleton takes its first value from the system locale
 * and later values from preferences; setLocale stores, reapplies and notifies.
 */
#include "store/locale_provider.h"

#include <QCoreApplication>
#include <QTranslator>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {
const QString kLangKey = QStringLiteral("lang");
const QString kEnglishCatalogue = QStringLiteral(":/i18n/app_en.qm");
}  // namespace

LocaleProvider *LocaleProvider::instance() {
  static LocaleProvider *provider = [] {
    auto *p = new LocaleProvider(QLocale::system());
    p->loadLocale();
    return p;
  }();
  return provider;
}

LocaleProvider::LocaleProvider(const QLocale &systemLocale, QObject *parent)
    : QObject(parent), m_locale(localeText(systemLocale)), m_translator(new QTranslator(this)) {}

LocaleProvider::~LocaleProvider() {
  // Detaches the translator only if it is installed, before the QObject parent deletes it.
  if (m_installed) QCoreApplication::removeTranslator(m_translator);
}

QString LocaleProvider::localeText(const QLocale &locale) {
  // Language and region, for example "en_GB"; scripts never contain "en", so they do not change the choice.
  return locale.name();
}

void LocaleProvider::loadLocale() {
  Preferences &prefs = Preferences::instance();
  if (!prefs.contains(kLangKey)) {
    // First run: a name containing "en", e.g. "en_US", gives "en-US"; any other, e.g. "zh_CN",
    // gives "zh". This path emits no changed.
    m_locale = m_locale.contains(QLatin1String("en")) ? QStringLiteral("en-US") : QStringLiteral("zh");
    prefs.setString(kLangKey, m_locale);
    applyTranslator();
    return;
  }
  m_locale = prefs.getString(kLangKey);
  applyTranslator();
  emit changed();
}

void LocaleProvider::setLocale(const QString &code) {
  // An unchanged code stores, reapplies and emits nothing.
  if (code == m_locale) return;
  m_locale = code;
  // Stored first: listeners re-request the service's texts, and requests carry the stored language.
  Preferences::instance().setString(kLangKey, m_locale);
  applyTranslator();
  emit changed();
}

void LocaleProvider::applyTranslator() {
  const bool english = !languageZh();
  // The catalogue is loaded only into an empty translator, and m_installed records whether Qt
  // accepted it, so switching languages reinstalls the same object.
  if (english && !m_installed) {
    if (m_translator->isEmpty() && !m_translator->load(kEnglishCatalogue))
      Log::console(QStringLiteral("English catalogue missing: ") + kEnglishCatalogue);
    m_installed = QCoreApplication::installTranslator(m_translator);
  } else if (!english && m_installed) {
    QCoreApplication::removeTranslator(m_translator);
    m_installed = false;
  }
  // Emitted on every call, even when nothing was installed or removed.
  emit translatorChanged();
}
