/*
 * Backs the settings dialog: the language choice, the region shown and changed, and the
 * system-wide switch. Outside stores are reached only through one process-wide Hooks value set by
 * setHooks, and each use checks that its hook is set, falling back to an empty or bundled value.
 * The constructor reads the region once. A locale change re-emits both the language and region
 * signals, because the region name is picked by language. Choices go to LocaleProvider, the
 * setCountry hook or SystemWideMode, then are read back or re-emitted so QML bindings update.
 */
#include "ui/setting/setting_modal_controller.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "store/locale_provider.h"
#include "tunvex/system_wide_mode.h"
#include "ui/pc_modals.h"
#include "utils/ui_port.h"

namespace {
// A function-local static, so the hooks exist on first use and are shared by every controller;
// setHooks overwrites all six at once and hooks() hands back a copy.
SettingModalController::Hooks &storedHooks() {
  static SettingModalController::Hooks hooks;
  return hooks;
}
}  // namespace

void SettingModalController::setHooks(Hooks hooks) { storedHooks() = std::move(hooks); }
SettingModalController::Hooks SettingModalController::hooks() { return storedHooks(); }

QVariantList SettingModalController::bundledCountries() {
  QFile file(QStringLiteral(":/assets/country.json"));
  // A missing resource gives an empty list; unparsable JSON or a missing "countries" array gives
  // an empty array, so also an empty list.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QVariantList out;
  const QJsonArray list =
      QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("countries")).toArray();
  for (const QJsonValue &v : list) {
    const QJsonObject o = v.toObject();
    // A record missing a key still gets that field, as an empty string, so every map has all three
    // keys.
    out.append(QVariantMap{{QStringLiteral("isoA2"), o.value(QStringLiteral("iso_a2")).toString()},
                           {QStringLiteral("nameCn"), o.value(QStringLiteral("name_cn")).toString()},
                           {QStringLiteral("nameEn"), o.value(QStringLiteral("name_en")).toString()}});
  }
  return out;
}

SettingModalController::SettingModalController(QObject *parent) : QObject(parent) {
  // regionName picks nameCn or nameEn by the locale, so a language switch must also refresh the
  // region bindings.
  connect(LocaleProvider::instance(), &LocaleProvider::changed, this, [this] {
    emit languageChanged();
    emit regionChanged();
  });
  refreshRegion();
}

QVariantList SettingModalController::languages() const {
  return {QVariantMap{{"value", "en-US"}, {"flag", "US"}, {"label", "English"}},
          QVariantMap{{"value", "zh"}, {"flag", "CN"}, {"label", QStringLiteral("简体中文")}}};
}

QString SettingModalController::currentLanguage() const { return LocaleProvider::instance()->locale(); }

QString SettingModalController::regionName() const {
  return m_region
      .value(LocaleProvider::instance()->languageZh() ? QStringLiteral("nameCn") : QStringLiteral("nameEn"))
      .toString();
}

void SettingModalController::loadCountries() {
  // When set, the countries hook replaces the bundled file entirely.
  m_countries = storedHooks().countries ? storedHooks().countries() : bundledCountries();
  emit countriesChanged();
}

bool SettingModalController::chooseLanguage(const QString &value) {
  // Choosing the current language does nothing: no catalogue reload and no tray rebuild.
  if (value == LocaleProvider::instance()->locale()) return false;
  LocaleProvider::instance()->setLocale(value);
  // Service texts (group, country and node names) come in the language of the "lang" header, so the
  // catalogue is fetched again; the filter bar asks for its group tabs again by itself.
  if (storedHooks().reloadNodes) storedHooks().reloadNodes();
  // The tray menu is rebuilt in the new language after the current frame, in the form that fits the
  // connection: while a tunnel is up it keeps its disconnect entry (a "connect" entry there would be wrong,
  // and pressing it would disconnect).
  QTimer::singleShot(0, UiPort::instance(), [] {
    // Without a tunnelUp hook the tray is rebuilt as not connected.
    const bool up = storedHooks().tunnelUp && storedHooks().tunnelUp();
    UiPort::instance()->setTrayConnected(up);
  });
  return true;
}

bool SettingModalController::pressRegion() {
  const QString allowed = storedHooks().canChangeRegion ? storedHooks().canChangeRegion() : QString();
  // A missing hook gives an empty string, which fails the "Yes" check, so without a store the
  // toast shows and no picker opens.
  if (allowed != QLatin1String("Yes")) {
    UiPort::instance()->toast(tr("当前会员类型不支持自定义国家！"));
    return false;
  }
  // The picker answers later; the QPointer turns null if this controller is destroyed first, and
  // the choice is then dropped.
  QPointer<SettingModalController> self(this);
  PcModals::instance()->openCheckCountry(
      [self](const QVariantMap &country) {
        if (self) self->chooseCountry(country);
      },
      m_countries, LocaleProvider::instance()->languageZh(),
      m_region.value(QStringLiteral("isoA2")).toString());
  return true;
}

void SettingModalController::chooseCountry(const QVariantMap &country) {
  // After the store records the choice, the region is read back from the store rather than taken
  // from the picked map.
  if (storedHooks().setCountry) storedHooks().setCountry(country);
  refreshRegion();
}

void SettingModalController::refreshRegion() {
  // Without the hook the region is an empty map, so regionName is empty.
  m_region = storedHooks().currentRegion ? storedHooks().currentRegion() : QVariantMap();
  emit regionChanged();
}

bool SettingModalController::systemWide() const { return SystemWideMode::instance()->requested(); }

void SettingModalController::setSystemWide(bool on) {
  // Equal values return early, so the signal fires only on a real change.
  if (on == systemWide()) return;
  SystemWideMode::instance()->setRequested(on);
  emit systemWideChanged();
}
