#include "ui/components/df_toast.h"

#include "utils/ui_port.h"

DFToast *DFToast::instance() {
  static DFToast *toast = [] {
    auto *t = new DFToast();
    // Operations below the UI ask for toasts through the UI port.
    QObject::connect(UiPort::instance(), &UiPort::toastRequested, t,
                     [t](const QString &text) { t->showText(text); });
    return t;
  }();
  return toast;
}

DFToast *DFToast::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}
