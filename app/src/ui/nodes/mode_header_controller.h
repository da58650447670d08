#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>

// The switch between rule mode (1) and global mode (2). Rule mode needs the user's region: once the region
// is known and there is none, the store runs in global mode (without storing it) and a switch back is
// refused. Switching to global mode asks
// once through a notice (noticeRequested) until the user confirmed it with "不再提示" ticked.
class ModeHeaderController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int mode READ mode NOTIFY modeChanged)

 public:
  enum Mode { RuleMode = 1, GlobalMode = 2 };
  Q_ENUM(Mode)

  explicit ModeHeaderController(QObject *parent = nullptr);

  int mode() const { return m_mode; }

  Q_INVOKABLE void changeMode(int mode);
  // "确认切换" on the notice; `dontAskAgain` is its tick box.
  Q_INVOKABLE void confirmNotice(bool dontAskAgain);
  QCoro::Task<void> confirmNoticeTask(bool dontAskAgain);

 signals:
  void modeChanged();
  void noticeRequested();

 private:
  void setMode(int mode);
  int m_mode = RuleMode;
};
