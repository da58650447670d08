/*
 * Fetches one named document; a deleted controller or a reply other than 200 leaves the content
 * unchanged.
 */
#include "ui/vip/document_controller.h"

#include <QPointer>

#include "api/basic/protocol_api.h"

void DocumentController::load() { loadTask(); }

QCoro::Task<void> DocumentController::loadTask() {
  QPointer<DocumentController> self(this);
  // The name is copied before the await, so a later change cannot alter this request.
  const QString name = m_name;
  const auto model = co_await ProtocolApi::get(name);
  if (!self || model.code != 200) co_return;
  m_content = model.data.content;
  m_loaded = true;
  emit contentChanged();
}
