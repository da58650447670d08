/*
 * Keeps a process-wide table of named desktop dialogs and turns open requests into modalRequested
 * signals for the overlay host; registerDialog can add to or replace the built-in entries at any
 * time. open checks both the name and that the file is present in the module's resources before
 * emitting, and otherwise logs and returns false. The region picker works through tokens: each
 * request stores its callback under a fresh token, and countryChosen or countryPickerClosed
 * removes it again, so a callback runs at most once. ask prefers a kind-specific question dialog
 * and falls back to the generic confirmation.
 */
#include "ui/pc_modals.h"

#include <QFile>

#include "platform/log.h"

namespace {
const QString kModule = QStringLiteral("qrc:/qt/qml/Brevane/");

// A function-local static, so registerDialog edits the very table that open and dialog read.
QHash<QString, PcModals::Dialog> &registry() {
  static QHash<QString, PcModals::Dialog> dialogs = {
      {QStringLiteral("setting"), {QStringLiteral("page/setting/SettingModal.qml"), 542, {}}},
      {QStringLiteral("account"), {QStringLiteral("page/account/AccountModal.qml"), 0, {}}},
      {QStringLiteral("vip"), {QStringLiteral("page/vip/VipModal.qml"), 425, {}}},
      {QStringLiteral("paymentMethod"), {QStringLiteral("page/vip/PaymentMethodModal.qml"), 542, {}}},
      {QStringLiteral("vipDescription"),
       {QStringLiteral("page/vip/VipDescriptionModal.qml"), 425, QStringLiteral("transparent")}},
      // The document dialogs share one file; the caller names the title and the document.
      {QStringLiteral("memberService"), {QStringLiteral("page/vip/MemberServiceModal.qml"), 654, {}}},
      {QStringLiteral("aboutUs"), {QStringLiteral("page/about/AboutUsModal.qml"), 0, {}}},
      {QStringLiteral("recommand"), {QStringLiteral("page/recommand/RecommandModal.qml"), 0, {}}},
      {QStringLiteral("question"), {QStringLiteral("components/DFConfirm.qml"), 420, {}}},
  };
  return dialogs;
}
}  // namespace

PcModals::PcModals(QObject *parent) : QObject(parent) {}

PcModals *PcModals::instance() {
  // Created once and never deleted; create hands QML this same object with C++ ownership so the
  // QML engine does not delete it.
  static PcModals *modals = new PcModals();
  return modals;
}

PcModals *PcModals::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

void PcModals::registerDialog(const QString &name, const Dialog &dialog) { registry().insert(name, dialog); }

PcModals::Dialog PcModals::dialog(const QString &name) { return registry().value(name); }

bool PcModals::open(const QString &name, const QVariantMap &props) {
  const auto it = registry().constFind(name);
  if (it == registry().constEnd()) {
    Log::console(QStringLiteral("no dialog named ") + name);
    return false;
  }
  // The check uses the resource path (":/...") while the emitted URL uses the qrc: scheme for the
  // same folder.
  if (!QFile::exists(QStringLiteral(":/qt/qml/Brevane/") + it->file)) {
    Log::console(QStringLiteral("dialog file missing: ") + it->file);
    return false;
  }
  emit modalRequested(kModule + it->file, it->width, props, it->barrierColor);
  return true;
}

void PcModals::show(const QString &url, int width, const QVariantMap &props, const QString &barrierColor) {
  emit modalRequested(url, width, props, barrierColor);
}

void PcModals::openCheckCountry(const QJSValue &onSelected, const QVariantList &countries, bool chinese,
                                const QString &currentCode) {
  QJSValue callback = onSelected;
  openCheckCountry(
      [callback](const QVariantMap &country) mutable {
        if (!callback.isCallable()) return;
        // The engine is looked up when the answer arrives; if the singleton has none, the callback
        // is called with an undefined value instead of the country.
        QJSEngine *engine = qjsEngine(PcModals::instance());
        callback.call({engine ? engine->toScriptValue(country) : QJSValue()});
      },
      countries, chinese, currentCode);
}

void PcModals::openCheckCountry(CountryCallback onSelected, const QVariantList &countries, bool chinese,
                                const QString &currentCode) {
  // Tokens start at 1 and grow by one per request, so an earlier picker's answer cannot reach a
  // later request's callback.
  const int token = m_nextToken++;
  m_countryCallbacks.insert(token, std::move(onSelected));
  emit checkCountryRequested(token, countries, chinese, currentCode);
}

void PcModals::countryChosen(int token, const QVariantMap &country) {
  // take removes the entry before the call, so a second answer, or a close after an answer, finds
  // nothing; an unknown token yields an empty function, which is skipped.
  const CountryCallback callback = m_countryCallbacks.take(token);
  if (callback) callback(country);
}

void PcModals::countryPickerClosed(int token) { m_countryCallbacks.remove(token); }

int PcModals::countryIndex(const QVariantList &countries, const QString &code) {
  for (int i = 0; i < countries.size(); ++i)
    if (countries.at(i).toMap().value(QStringLiteral("isoA2")).toString() == code) return i;
  return -1;
}

int PcModals::countryScrollOffset(int index) {
  constexpr int kRowHeight = 54;
  // Example: index 5 gives (5 − 2) × 54 − 6 = 156; indexes 0 to 2 need no scroll.
  return index > 2 ? (index - 2) * kRowHeight - 6 : 0;
}

void PcModals::ask(int questionId, const QString &kind, const QVariantMap &args) {
  QVariantMap props{{QStringLiteral("questionId"), questionId},
                    {QStringLiteral("kind"), kind},
                    {QStringLiteral("args"), args}};
  const QString specific = QStringLiteral("question:") + kind;
  // A registered specific dialog whose file is missing from the build makes open fail, and the
  // generic confirmation is shown with the same properties.
  if (registry().contains(specific) && open(specific, props)) return;
  open(QStringLiteral("question"), props);
}
