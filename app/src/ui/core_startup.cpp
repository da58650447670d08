#include <QCoreApplication>
#include <QPointer>

#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/api_detect_controller.h"
#include "ui/app_loader_controller.h"
#include "ui/df_toast.h"
#include "ui/router.h"
#include "ui/setting_modal_controller.h"
#include "ui/startup_flow.h"
#include "utils/ui_port.h"

// Hands the start-up screens their logic and the server's notices to the toast. Each screen owns its
// controller, so closing the screen ends what its controller still waits for.
static void wireCoreLogic() {
  // The settings dialog's region row works on the node store and the signed-in user.
  SettingModalController::Hooks hooks;
  hooks.countries = [] {
    QVariantList out;
    for (const CountryType &c : NodeProvider::instance()->getCountry()) out << c.toMap();
    return out;
  };
  hooks.currentRegion = [] { return NodeProvider::instance()->country().toMap(); };
  hooks.setCountry = [](const QVariantMap &region) {
    CountryType country;
    country.isoA2 = region.value(QStringLiteral("isoA2")).toString();
    country.nameCn = region.value(QStringLiteral("nameCn")).toString();
    country.nameEn = region.value(QStringLiteral("nameEn")).toString();
    NodeProvider::instance()->setCountry(country);
  };
  hooks.canChangeRegion = [] { return UserInfoProvider::instance()->userInfo().canChangeRegion; };
  hooks.reloadNodes = [] { NodeProvider::instance()->init(); };
  SettingModalController::setHooks(hooks);

  StartupFlow::setApiDetectHandler([](QObject *screen) {
    auto *controller = new ApiDetectController(screen);
    controller->start();
  });
  StartupFlow::setAppLoaderHandler([](QObject *screen) {
    auto *controller = new AppLoaderController(screen);
    controller->start();
  });
  QObject::connect(
      UiPort::instance(), &UiPort::pushRequested, UiPort::instance(),
      [](const QString &route, const QVariantMap &extra) { Router::instance()->push(route, extra); });
  QObject::connect(UiPort::instance(), &UiPort::noticeRequested, UiPort::instance(),
                   [](const QString &text, int durationMs) {
                     DFToast::instance()->showText(text, std::max(1, durationMs / 1000));
                   });
}
Q_COREAPP_STARTUP_FUNCTION(wireCoreLogic)
