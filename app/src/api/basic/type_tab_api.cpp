/*
 * Fetches the category lists of the handbook and of the recommendations. Each is a GET with no
 * parameters, read by TabType::fromMap.
 */
#include "api/basic/type_tab_api.h"

#include "api/http.h"

QCoro::Task<Model<TabType>> TypeTabApi::getHelpType() {
  co_return co_await Http::get(QStringLiteral("/api/article/category"), &TabType::fromMap);
}

QCoro::Task<Model<TabType>> TypeTabApi::getADType() {
  co_return co_await Http::get(QStringLiteral("/api/ad/type"), &TabType::fromMap);
}
