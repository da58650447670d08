/*
 * Fetches the named document from the protocol service, then clears loading and stores the content
 * only when the answer is ok.
 */
#include "ui/about/document_controller.h"

#include <QPointer>

#include "api/basic/protocol_api.h"

QCoro::Task<void> DocumentController::loadTask(QString name) {
  QPointer<DocumentController> self(this);
  const Model<ProtocolContentType> answer = co_await ProtocolApi::get(name);
  if (!self) co_return;
  m_loading = false;
  if (answer.ok()) m_content = answer.data.content;
  emit changed();
}
