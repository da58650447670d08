/*
 * Registers the three usage dialogs. Their QML files all live under page/history/, and each is
 * given the same number.
 */
#include "ui/history/history_dialogs.h"

#include "ui/pc_modals.h"

void registerHistoryDialogs() {
  // The folder prefix is joined to each file name below.
  const QString folder = QStringLiteral("page/history/");
  PcModals::registerDialog(QStringLiteral("connectionHistory"),
                           {folder + QStringLiteral("ConnLogModal.qml"), 542, {}});
  PcModals::registerDialog(QStringLiteral("connectionReport"),
                           {folder + QStringLiteral("ConnReportModal.qml"), 542, {}});
  PcModals::registerDialog(QStringLiteral("traffic"), {folder + QStringLiteral("TrafficModal.qml"), 542, {}});
}
