#include "ui/help/log_upload_controller.h"

#include <QPointer>

#include "api/feedback/feedback_api.h"
#include "sbox/sbox.h"
#include "ui/pc_modals.h"
#include "utils/check_token.h"
#include "utils/ui_port.h"

namespace {
LogUploadController::LogReader &reader() {
  static LogUploadController::LogReader read = [] { return Sbox::getConnectLog(); };
  return read;
}
}  // namespace

void LogUploadController::setLogReader(LogReader read) { reader() = std::move(read); }

QCoro::Task<void> LogUploadController::offerTask() {
  // Without a stored token the session guard opens the sign-in dialog itself.
  const bool signedIn = co_await isLogin(true);
  if (!signedIn) co_return;
  PcModals::instance()->open(QStringLiteral("logUpload"));
}

QCoro::Task<void> LogUploadController::confirmTask() {
  if (m_busy) co_return;
  const QString log = reader()();
  if (log.isEmpty()) {
    // Nothing to send yet (no connection made on this machine, or the file is unreadable).
    UiPort::instance()->toast(tr("暂无连接日志，请连接后再上传"));
    co_return;
  }
  m_busy = true;
  emit changed();
  QPointer<LogUploadController> self(this);
  const Model<Empty> answer = co_await FeedbackApi::uploadLog(log);
  if (!self) co_return;
  m_busy = false;
  emit changed();
  if (answer.ok()) {
    UiPort::instance()->toast(tr("上传成功"));
    emit uploaded();
    co_return;
  }
  UiPort::instance()->toast(answer.msg.isEmpty() ? tr("上传失败，请稍后重试") : answer.msg);
}
