/*
 * Wraps four node endpoints as coroutines. Each builds HttpOptions, either with query pairs for
 * the GET calls or with a map body for the POST calls, then awaits Http::get or Http::post with a
 * converter. Each returns the parsed envelope to the caller.
 */
#include "api/mode/node_api.h"

#include "api/http.h"

// Named before the co_await (docs/DEVELOPING.md, "Coroutines and GCC 12").
QCoro::Task<Model<NodeListType>> NodeApi::getNodeList(QString region) {
  HttpOptions<NodeListType> options;
  // The region is lower-cased before sending, so "US" goes out as region=us.
  options.queryParams.append({QStringLiteral("region"), region.toLower()});
  co_return co_await Http::get(QStringLiteral("/api/server/node/tree"), &NodeListType::fromMap, options);
}

QCoro::Task<Model<NodeGroupsListType>> NodeApi::getGroupsList() {
  HttpOptions<NodeGroupsListType> options;
  // Asking for page 1 with limit 1000 fetches up to 1000 groups in a single request.
  options.queryParams.append({QStringLiteral("page"), QStringLiteral("1")});
  options.queryParams.append({QStringLiteral("limit"), QStringLiteral("1000")});
  co_return co_await Http::get(QStringLiteral("/api/server/node/group"), &NodeGroupsListType::fromMap,
                               options);
}

QCoro::Task<Model<Empty>> NodeApi::postDevicConnect(int nodeId) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("node_id"), nodeId}};
  // emptyConverter throws the data away, so only the envelope's code and msg matter.
  co_return co_await Http::post(QStringLiteral("/api/user/device/connect"), &emptyConverter, options);
}

QCoro::Task<Model<Empty>> NodeApi::postDevicDisconnect(int nodeId) {
  HttpOptions<Empty> options;
  options.body = QVariantMap{{QStringLiteral("node_id"), nodeId}};
  co_return co_await Http::post(QStringLiteral("/api/user/device/disconnect"), &emptyConverter, options);
}
