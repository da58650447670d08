#include "api/mode/node_api.h"

#include "api/http.h"

QCoro::Task<Model<NodeListType>> NodeApi::getNodeList(QString region) {
  QueryParams query;
  query.append({QStringLiteral("region"), region.toLower()});
  co_return co_await Http::get(QStringLiteral("/api/server/node/tree"), &NodeListType::fromMap, {.queryParams = query});
}

QCoro::Task<Model<NodeGroupsListType>> NodeApi::getGroupsList() {
  QueryParams query;
  query.append({QStringLiteral("page"), QStringLiteral("1")});
  query.append({QStringLiteral("limit"), QStringLiteral("1000")});
  co_return co_await Http::get(QStringLiteral("/api/server/node/group"), &NodeGroupsListType::fromMap,
                               {.queryParams = query});
}

QCoro::Task<Model<Empty>> NodeApi::postDevicConnect(int nodeId) {
  QVariantMap body;
  body.insert(QStringLiteral("node_id"), nodeId);
  co_return co_await Http::post(QStringLiteral("/api/user/device/connect"), &emptyConverter, {.body = body});
}

QCoro::Task<Model<Empty>> NodeApi::postDevicDisconnect(int nodeId) {
  QVariantMap body;
  body.insert(QStringLiteral("node_id"), nodeId);
  co_return co_await Http::post(QStringLiteral("/api/user/device/disconnect"), &emptyConverter, {.body = body});
}
