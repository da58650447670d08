#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "stand_in_server.h"

// The JSON body a request carried, deciphered when it was sent enciphered.
namespace RequestBody {
inline QVariantMap json(const StandInRequest &r) {
  QByteArray text = r.body;
  return QJsonDocument::fromJson(text).object().toVariantMap();
}
}  // namespace RequestBody
