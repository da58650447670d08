#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The settings dialog's rules: the two language cards, the region row, the system-wide mode switch and what
// pressing them does.
// The node and session stores plug in through hooks (countries and regions in their toMap form:
// {"isoA2", "nameCn", "nameEn"}); without them the dialog reads the bundled country list and offers no
// region change.
class SettingModalController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList languages READ languages CONSTANT)
  Q_PROPERTY(QString currentLanguage READ currentLanguage NOTIFY languageChanged)
  Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
  Q_PROPERTY(QVariantMap region READ region NOTIFY regionChanged)
  Q_PROPERTY(QString regionName READ regionName NOTIFY regionChanged)
  // The system-wide mode switch (preferences); applies from the next connection.
  Q_PROPERTY(bool systemWide READ systemWide WRITE setSystemWide NOTIFY systemWideChanged)

 public:
  struct Hooks {
    std::function<QVariantList()> countries;              // the region list (assets/country.json)
    std::function<QVariantMap()> currentRegion;           // the node store's selected region
    std::function<void(const QVariantMap &)> setCountry;  // the node store's setCountry
    std::function<QString()> canChangeRegion;             // the signed-in user's canChangeRegion
    std::function<void()> reloadNodes;                    // the catalogue again, after a language switch
    std::function<bool()> tunnelUp;                       // whether a connection is on (the tray's form)
  };
  static void setHooks(Hooks hooks);
  static Hooks hooks();
  // The bundled list, in file order, as toMap records.
  static QVariantList bundledCountries();

  explicit SettingModalController(QObject *parent = nullptr);

  QVariantList languages() const;
  QString currentLanguage() const;
  QVariantList countries() const { return m_countries; }
  QVariantMap region() const { return m_region; }
  QString regionName() const;
  bool systemWide() const;
  void setSystemWide(bool on);

  // Loads the region list (after the dialog's first frame).
  Q_INVOKABLE void loadCountries();
  // A press on a language card; false when it was the current language.
  Q_INVOKABLE bool chooseLanguage(const QString &value);
  // A press on the region row: opens the picker when the user may change the region, else the toast.
  Q_INVOKABLE bool pressRegion();
  Q_INVOKABLE void chooseCountry(const QVariantMap &country);
  Q_INVOKABLE void refreshRegion();

 signals:
  void languageChanged();
  void countriesChanged();
  void regionChanged();
  void systemWideChanged();

 private:
  QVariantList m_countries;
  QVariantMap m_region;
};
