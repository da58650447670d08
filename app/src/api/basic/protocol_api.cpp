/*
 * Fetches one named text document from "/api/config_content", with the name as the only query
 * parameter.
 */
#include "api/basic/protocol_api.h"

#include "api/http.h"

QCoro::Task<Model<ProtocolContentType>> ProtocolApi::get(QString name) {
  HttpOptions<ProtocolContentType> options;
  options.queryParams.append({QStringLiteral("name"), name});
  co_return co_await Http::get(QStringLiteral("/api/config_content"), &ProtocolContentType::fromMap, options);
}
