#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include "store/remember_accounts.h"

// The account switcher: the saved accounts as read when it opened, and the switch to one of them (sign out
// on the service, sign in with the saved password, move the account to the front).
class SwitchAccountController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList others READ others NOTIFY changed)
  Q_PROPERTY(int savedCount READ savedCount NOTIFY changed)
  Q_PROPERTY(int chosenIndex READ chosenIndex NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

 public:
  explicit SwitchAccountController(QObject *parent = nullptr);

  // The saved accounts other than the signed-in one, each {"email", "digitalId", "index"} where index is its
  // position in the saved list.
  QVariantList others() const;
  int savedCount() const { return m_entries.size(); }
  int chosenIndex() const { return m_chosenIndex; }
  bool loading() const { return m_loading; }

  Q_INVOKABLE void open();
  // Switches to the saved entry at `index`; ignored while a switch runs.
  Q_INVOKABLE void switchTo(int index);

  QCoro::Task<void> switchTask(int index);

 signals:
  void changed();
  // Switched: the switcher closes.
  void finished();

 private:
  RememberAccounts::Entries m_entries;
  int m_chosenIndex = 0;
  bool m_loading = false;
};
