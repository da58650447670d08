#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "api/model.h"
#include "records/ip_info_type.h"
#include "records/poll_event_type.h"

// Endpoints that need no session: start-up probes, failure and install reports, the server event poll.
class PublicApi {
 public:
  // GET candidate + "/api/ping", addressed directly (the candidate is a complete URL); only `code` is read.
  static QCoro::Task<Model<QVariantMap>> getApi(QString base);
  static QCoro::Task<Model<IpInfoType>> getIpInfo();
  // The failed base addresses in probing order, the device's public address and the report token.
  static QCoro::Task<Model<QVariantMap>> postApiLog(QStringList apis, QString userIp);
  static QCoro::Task<Model<Empty>> postInstallReport();
  static QCoro::Task<Model<PollEventType>> getPollEvent(
      std::function<void(const PollEventType &)> callback200);
};
