/*
 * Connects the locale provider's translator change to the engine's retranslate, and marks the
 * engine with a property so repeated calls connect only once.
 */
#include "ui/bindings/store_bindings.h"

#include <QPointer>

void QmlBindings::followLanguage(QQmlEngine *engine) {
  if (!engine || engine->property("brevaneFollowsLanguage").toBool()) return;
  engine->setProperty("brevaneFollowsLanguage", true);
  QObject::connect(LocaleProvider::instance(), &LocaleProvider::translatorChanged, engine,
                   [engine] { engine->retranslate(); });
}
