/*
 * Builds the desktop side menu as a fixed list of MenuItemType values, one per entry, in display
 * order.
 */
#include "ui/shell/menu_item_type.h"

BREVANE_RECORD(MenuItemType)

QList<MenuItemType> MenuItemType::desktopMenu() {
  // Icons live under assets/svg_phone/, so "menu_share.svg" becomes
  // "assets/svg_phone/menu_share.svg"; names and paths are ASCII, so the Latin-1 conversion is
  // exact.
  auto entry = [](const char *name, const char *path, bool isLogin, const char *icon) {
    MenuItemType m;
    m.name = QString::fromLatin1(name);
    m.path = QString::fromLatin1(path);
    m.isLogin = isLogin;
    m.icon = QStringLiteral("assets/svg_phone/") + QString::fromLatin1(icon);
    return m;
  };
  // Each path appears once here, so looking an entry up by path in menuItemClickTask finds exactly
  // one.
  return {
      entry("routeHome", "/home", false, "menu_speedup.svg"),
      entry("device", "/device", true, "menu_device.svg"),
      entry("share", "/share", true, "menu_share.svg"),
      entry("orderHistory", "/order", true, "menu_order.svg"),
      entry("myAccount", "/account", true, "menu_accout.svg"),
      entry("onlineService2", "/help", false, "online_service.svg"),
      entry("aboutUs", "/community", false, "menu_about.svg"),
      entry("setting", "/settings", false, "menu_settings.svg"),
  };
}
