/*
 * Implements the shared helpers: a process-wide instance, created on first use and owned by C++,
 * together with copying and the cycle labels.
 */
#include "ui/components/ui_helpers.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/log.h"
#include "utils/ui_port.h"

UiHelpers *UiHelpers::instance() {
  static UiHelpers *helpers = new UiHelpers();
  return helpers;
}

UiHelpers *UiHelpers::create(QQmlEngine *, QJSEngine *) {
  QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
  return instance();
}

void UiHelpers::handleCopy(const QString &text, const QString &successText) {
  // Without a clipboard the copy is skipped, but the console line and the toast still follow.
  if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  Log::console(successText);
  UiPort::instance()->toast(successText.isEmpty() ? tr("复制成功") : successText);
}

// Matching is exact and case-sensitive, so "Month" yields an empty string.
QString UiHelpers::showTextCycle(const QString &cycle) {
  if (cycle == QLatin1String("week")) return tr("周卡");
  if (cycle == QLatin1String("month")) return tr("月卡");
  if (cycle == QLatin1String("quarter")) return tr("季卡");
  if (cycle == QLatin1String("year")) return tr("年卡");
  return {};
}
