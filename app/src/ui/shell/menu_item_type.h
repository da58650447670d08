#pragma once

#include <QtQml/qqmlregistration.h>

#include <QList>
#include <QString>

#include "records/record.h"

// One entry of the desktop side menu. isLogin: the entry needs a signed-in user.
struct MenuItemType {
  Q_GADGET
  QML_VALUE_TYPE(menuItemType)
  Q_CLASSINFO("serviceKeys", "isLogin=isLogin")
  Q_PROPERTY(QString icon MEMBER icon)
  Q_PROPERTY(bool isLogin MEMBER isLogin)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString path MEMBER path)
 public:
  QString icon;
  bool isLogin = false;
  QString name;
  QString path;
  BREVANE_RECORD_METHODS(MenuItemType)

  // The desktop menu, top to bottom.
  static QList<MenuItemType> desktopMenu();
};
