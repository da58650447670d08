#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "api/encrypt_module.h"
#include "stand_in_server.h"

// The JSON body a request carried, deciphered when it was sent enciphered.
namespace RequestBody {
inline QVariantMap json(const StandInServer::Request &r) {
  QString text = QString::fromUtf8(r.body);
  if (r.header("encryption") == "Yes") text = EncryptModule::decrypt(text);
  return QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
}
}  // namespace RequestBody
