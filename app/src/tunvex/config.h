#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "tunvex/api_desc.h"

// The engine's whole configuration: six JSON files in a fresh directory per start, and the control address
// and secret that the engine and the client share for the run.
class Config {
 public:
  // "127.0.0.1:<port>", the engine's control API: the deployment's port unless setControlPort() chose another.
  static QString controlAddress();
  // For test programs, before the engine starts: engines of runs side by side on one machine must not
  // contend for the deployment's one port. 0 restores the deployment's port.
  static void setControlPort(quint16 port);
  // 30 random letters and digits, made at the first use and kept for the process.
  static QString secret();

  static QString clashApiTrafficUrl();
  static QString clashApiStartedUrl();
  // The one header every control request carries: "Authorization" = "Bearer " + secret.
  static QPair<QByteArray, QByteArray> clashApiTrafficReqHeader();

  // Endpoints in input order; entries that do not parse as an address are skipped.
  static QList<ApiDesc> parseApiDesc(const QStringList &endpoints);

  // Writes log, inbounds, dns, outbounds, experimental and route files, in that order, into a new uniquely
  // named directory under the system temporary directory and returns its path. country is "" in global mode,
  // else the lower-case code whose address set goes direct. Throws EngineError when a file cannot be written.
  // systemWide adds the capture inbound (the system-wide mode) beside the proxy one.
  static QString createAndWrite(const QString &logPath, const QString &outbound, const QString &country,
                                const QString &rulesetUrlPrefix, const QStringList &endpoints,
                                bool systemWide = false);

  // The texts of the six files, in writing order (file name, content).
  static QList<QPair<QString, QString>> files(const QString &logPath, const QString &outbound,
                                              const QString &country, const QString &rulesetUrlPrefix,
                                              const QStringList &endpoints, bool systemWide = false);
};
