#include "ui/nodes/mode_header_controller.h"

#include "store/node_provider.h"
#include "store/user_info_provider.h"
#include "utils/connect_v.h"
#include "utils/ui_port.h"

ModeHeaderController::ModeHeaderController(QObject *parent) : QObject(parent) {
  NodeProvider *np = NodeProvider::instance();
  // The region rule waits for the region: before the start-up read it, an empty region means "not known
  // yet", and the store applies the rule itself once it is. The forced mode is never stored.
  np->applyRegionRule();
  if (np->globalAgent()) m_mode = GlobalMode;
  // Another switch (the header bar's and the mode page's), the start-up or a sign-out may change the
  // store's mode.
  connect(np, &NodeProvider::changed, this, [this] {
    const int stored = NodeProvider::instance()->globalAgent() ? GlobalMode : RuleMode;
    if (stored != m_mode) setMode(stored);
  });
}

void ModeHeaderController::setMode(int mode) {
  if (m_mode == mode) return;
  m_mode = mode;
  emit modeChanged();
}

void ModeHeaderController::changeMode(int mode) {
  NodeProvider *np = NodeProvider::instance();
  if (mode == RuleMode && np->country().isoA2.isEmpty()) {
    UiPort::instance()->toast(tr("自动获取属地失败,暂不支持智能模式,请重启程序！"));
    return;
  }
  if (mode == m_mode) return;
  if (mode == GlobalMode && !np->globalAgentTip()) {
    emit noticeRequested();
    return;
  }
  setMode(mode);
  np->setGlobalAgent(mode == GlobalMode);
}

void ModeHeaderController::confirmNotice(bool dontAskAgain) { confirmNoticeTask(dontAskAgain); }

QCoro::Task<void> ModeHeaderController::confirmNoticeTask(bool dontAskAgain) {
  NodeProvider *np = NodeProvider::instance();
  if (dontAskAgain) np->setGlobalAgentTip();
  setMode(GlobalMode);
  np->setGlobalAgent(true);
  // The running tunnel was built for rule mode; connectV on a running tunnel takes it down, and the next
  // connect uses global mode.
  if (np->isOn()) {
    const int vipType = UserInfoProvider::instance()->userInfo().vipType;
    co_await connectV(vipType, true);
  }
}
