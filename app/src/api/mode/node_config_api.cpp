/*
 * Fetches one node's configuration by GET, sending the node id and the lower-cased region as query
 * pairs, and parses the data with AppConfigContentType::fromMap.
 */
#include "api/mode/node_config_api.h"

#include "api/http.h"

QCoro::Task<Model<AppConfigContentType>> NodeConfigApi::getNodeConfig(int nodeId, QString region) {
  HttpOptions<AppConfigContentType> options;
  options.queryParams.append({QStringLiteral("id"), QString::number(nodeId)});
  options.queryParams.append({QStringLiteral("region"), region.toLower()});
  co_return co_await Http::get(QStringLiteral("/api/server/node/config"), &AppConfigContentType::fromMap,
                               options);
}
