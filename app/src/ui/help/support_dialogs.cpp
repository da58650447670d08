/*
 * Registers the support and content dialogs with the dialog launcher by name. Each entry gives a
 * QML page, a number and an optional background string.
 */
#include "ui/help/support_dialogs.h"

#include "ui/pc_modals.h"

void registerSupportDialogs() {
  // Only the version and upgrade dialogs pass this background; the others pass a
  // default-constructed value.
  const QString clear = QStringLiteral("transparent");
  PcModals::registerDialog(QStringLiteral("version"),
                           {QStringLiteral("page/version/VersionModal.qml"), 330, clear});
  PcModals::registerDialog(QStringLiteral("upgrade"),
                           {QStringLiteral("page/version/UpgradeModal.qml"), 330, clear});
  PcModals::registerDialog(QStringLiteral("terms"), {QStringLiteral("page/about/TermsModal.qml"), 654, {}});
  PcModals::registerDialog(QStringLiteral("privacy"),
                           {QStringLiteral("page/about/PrivacyModal.qml"), 654, {}});
  // This is the name LogUploadController::offerTask opens once the sign-in check passes.
  PcModals::registerDialog(QStringLiteral("logUpload"),
                           {QStringLiteral("page/help/LogUploadModal.qml"), 420, {}});
  PcModals::registerDialog(QStringLiteral("aboutUs"),
                           {QStringLiteral("page/about/AboutUsModal.qml"), 542, {}});
  PcModals::registerDialog(QStringLiteral("recommand"),
                           {QStringLiteral("page/recommand/RecommandModal.qml"), 542, {}});
}
