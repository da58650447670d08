/*
 * Loads the advertisement categories, keeps the selected tab's index and id, and answers the QML
 * paged list one page of cards at a time through a JavaScript resolve function. Every property
 * shares the changed signal, so a tab switch refreshes categories, selection and extraParams
 * together.
 */
#include "ui/recommand/recommand_controller.h"

#include <QPointer>
#include <QQmlEngine>

#include "api/basic/ad_api.h"
#include "api/basic/type_tab_api.h"

int RecommandController::descLines(int innerHeight) {
  // Example: an inner height of 175 gives (175 − 121) / 18 = 3 lines; 121 or less gives 0.
  return innerHeight <= 121 ? 0 : (innerHeight - 121) / 18;
}

QCoro::Task<void> RecommandController::startTask() {
  QPointer<RecommandController> self(this);
  const Model<TabType> answer = co_await TypeTabApi::getADType();
  // On a failed or empty answer the previous categories and selection stay as they were.
  if (!self || !answer.ok() || answer.data.list.isEmpty()) co_return;
  QVariantList categories;
  for (const TabTypeList &c : answer.data.list) categories << c.toMap();
  m_categories = categories;
  m_selectedIndex = 0;
  m_selectedId = answer.data.list.first().id;
  emit changed();
}

void RecommandController::select(int index) {
  if (index < 0 || index >= m_categories.size()) return;
  m_selectedIndex = index;
  m_selectedId = m_categories.at(index).toMap().value(QStringLiteral("id")).toInt();
  emit changed();
}

void RecommandController::fetchPage(int page, int limit, const QVariant &extra, const QJSValue &resolve) {
  QVariant value = extra;
  // extra may arrive from QML wrapped as a QJSValue; unwrapping it first lets toMap see "type_id",
  // and without that key the selected tab's id is used.
  if (value.canConvert<QJSValue>()) value = value.value<QJSValue>().toVariant();
  const int typeId = value.toMap().value(QStringLiteral("type_id"), m_selectedId).toInt();
  emit pageRequested(page, typeId);
  fetchTask(page, limit, typeId, resolve);
}

QCoro::Task<void> RecommandController::fetchTask(int page, int limit, int typeId, QJSValue resolve) {
  QPointer<RecommandController> self(this);
  const Model<PageModel<RecommendADResList>> answer = co_await AdApi::getArticleList(page, limit, typeId);
  // Nothing is resolved when the controller is gone or resolve is not callable; a failed request
  // still resolves, carrying its code and whatever list it has.
  if (!self || !resolve.isCallable()) co_return;
  QVariantList list;
  for (const RecommendADResList &r : answer.data.list) list << r.toMap();
  const QVariantMap envelope{
      {QStringLiteral("code"), answer.code},
      {QStringLiteral("data"),
       QVariantMap{{QStringLiteral("total"), answer.data.total}, {QStringLiteral("list"), list}}}};
  QJSEngine *engine = qjsEngine(this);
  if (!engine) co_return;
  resolve.call({engine->toScriptValue(envelope)});
}
