/*
 * Creates the single process-wide modal object on first use and hands it to QML as a C++-owned
 * singleton.
 */
#include "ui/components/df_modal.h"

DFModal *DFModal::instance() {
  static DFModal *modal = new DFModal();
  return modal;
}

DFModal *DFModal::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}
