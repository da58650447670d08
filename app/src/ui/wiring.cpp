#include "ui/wiring.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "api/http.h"
#include "platform/test_connection.h"
#include "records/country_type.h"
#include "sbox/sbox.h"
#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "ui/account/account_session.h"
#include "ui/components/df_toast.h"
#include "ui/help/support_dialogs.h"
#include "ui/history/history_dialogs.h"
#include "ui/nodes/change_node_tip.h"
#include "ui/router.h"
#include "ui/setting/setting_modal_controller.h"
#include "ui/startup/api_detect_controller.h"
#include "ui/startup/app_loader_controller.h"
#include "ui/startup/startup.h"
#include "ui/startup/startup_flow.h"
#include "utils/connect_v.h"
#include "utils/link_health.h"
#include "utils/ui_port.h"

namespace {

// The node store stops a running tunnel (node change, sign-out, forced disconnect) and reads the engine's
// traffic through these, so it depends on neither the connection controller nor the engine.
void wireStores() {
  NodeProvider::setStopLink(&stopLink);
  NodeProvider::setReadTraffic(&Sbox::links);
  // A failed refresh keeps what the user sees and says so.
  QObject::connect(
      UserInfoProvider::instance(), &UserInfoProvider::serviceUnreachable, UiPort::instance(), [] {
        UiPort::instance()->toast(
            QCoreApplication::translate("Wiring", "暂时无法连接服务，您仍保持登录，稍后将自动重试"));
      });
  // The health of a running connection: the engine's look at the node every 30 s and after network changes
  // and wake-ups, recoveries, and an engine that died (started again once, then the connection ends the
  // ordinary way).
  LinkHealth::instance()->start();
  QObject::connect(NodeProvider::instance(), &NodeProvider::catalogueRefreshFailed, UiPort::instance(), [] {
    UiPort::instance()->toast(QCoreApplication::translate("Wiring", "节点列表刷新失败，正在显示上次的列表"));
  });
}

// Dialogs that features add to the launcher's table, by name.
void registerDialogs() {
  AccountSession::registerDialogs();
  registerChangeNodeTip();
  registerHistoryDialogs();
  registerSupportDialogs();
}

// The settings dialog's region row works on the node store and the signed-in user.
void wireSettings() {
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
  // After a language switch: a loaded catalogue is fetched again in the new language, and the screens
  // redraw when it arrives (the start-up's own load is still to come otherwise).
  hooks.reloadNodes = [] {
    NodeProvider *np = NodeProvider::instance();
    if (np->regionKnown()) np->reload();
  };
  hooks.tunnelUp = [] { return NodeProvider::instance()->isOn(); };
  SettingModalController::setHooks(hooks);
}

// Each start-up screen owns its controller, so closing the screen ends what its controller still waits for.
void wireStartupScreens() {
  StartupFlow::setApiDetectHandler([](QObject *screen) {
    auto *controller = new ApiDetectController(screen);
    controller->start();
  });
  StartupFlow::setAppLoaderHandler([](QObject *screen) {
    auto *controller = new AppLoaderController(screen);
    controller->start();
  });
}

// Requests of the UI port that the router and the toast answer; the overlay host answers the rest.
void wireUiPort() {
  QObject::connect(
      UiPort::instance(), &UiPort::pushRequested, UiPort::instance(),
      [](const QString &route, const QVariantMap &extra) { Router::instance()->push(route, extra); });
  QObject::connect(UiPort::instance(), &UiPort::noticeRequested, UiPort::instance(),
                   [](const QString &text, int durationMs) {
                     DFToast::instance()->showText(text, std::max(1, durationMs / 1000));
                   });
}

}  // namespace

void wireApplication() {
  static bool wired = false;
  if (wired) return;
  wired = true;
  Startup::substituteFonts();
  wireStores();
  registerDialogs();
  wireSettings();
  wireStartupScreens();
  wireUiPort();
}

void shutDownApplication() {
  Http::stopAll();
  TestConnection::stopAll();
  // The stopped work reports through the event loop; a bound keeps a stuck one from holding the exit.
  const QDeadlineTimer deadline(3000);
  QTimer wake;  // wakes the wait below, so the bound holds when nothing else happens
  wake.start(50);
  while ((Http::requestsInFlight() > 0 || TestConnection::testsInFlight() > 0) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Resumptions still queued, then whatever was released meanwhile.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
