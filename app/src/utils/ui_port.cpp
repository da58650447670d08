#include "utils/ui_port.h"

#include <qcoro/qcorosignal.h>

UiPort *UiPort::instance() {
  static UiPort *port = new UiPort();
  return port;
}

QCoro::Task<bool> UiPort::ask(const QString &kind, const QVariantMap &args) {
  const int id = m_nextQuestion++;
  // Emitted from the event loop so a listener that answers at once still finds us waiting.
  QMetaObject::invokeMethod(
      this, [this, id, kind, args] { emit questionAsked(id, kind, args); }, Qt::QueuedConnection);
  while (true) {
    const auto [answeredId, accepted] = co_await qCoro(this, &UiPort::questionAnswered);
    if (answeredId == id) co_return accepted;
  }
}

void UiPort::answer(int id, bool accepted) { emit questionAnswered(id, accepted); }
