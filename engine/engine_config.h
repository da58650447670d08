#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "engine_log.h"

// A network and its prefix length, as written in "ip_cidr" and in rule-set files.
struct Cidr {
  QHostAddress network;
  int prefix = 0;
  bool contains(const QHostAddress &address) const;
  // Accepts "a.b.c.d/n", "x::y/n" and a bare address (a single host).
  static bool parse(const QString &text, Cidr *out);
};

struct LogConfig {
  EngineLog::Level level = EngineLog::Info;
  QString output;
  bool timestamp = false;
  bool disabled = false;
};

struct InboundConfig {
  QString type = QStringLiteral("mixed");  // "mixed", or "capture" (system-wide mode, capture_inbound.h)
  QString tag;
  QHostAddress listen;
  quint16 listenPort = 0;  // 0: any free port, logged once listening
  bool setSystemProxy = false;
  // "capture" only: networks left alone (besides loopback), and the DNS server (a tag of the dns section)
  // that the machine's port-53 queries are sent to.
  QList<Cidr> exclude;
  QString dnsServer;
};

struct DnsServerConfig {
  QString tag;
  QString type;
  QString server;
  quint16 serverPort = 0;
  QString detour;
};

struct OutboundConfig {
  QString type;  // "direct", "socks", "http", "block"
  QString tag;
  QString server;
  quint16 serverPort = 0;
  QString username;
  QString password;
};

struct RuleConfig {
  QStringList domains;
  QStringList domainSuffixes;
  QList<Cidr> cidrs;
  QList<quint16> ports;
  QStringList ruleSets;
  QString action;  // "route", "resolve", "reject"
  QString outbound;
  QString strategy;  // for "resolve"
};

struct RuleSetConfig {
  QString tag;
  QString type;  // "remote" or "local"
  QString url;
  QString path;
  QString downloadDetour;
};

struct ControlConfig {
  bool enabled = false;
  QHostAddress host;
  quint16 port = 0;
  QString secret;
};

// Thrown for a configuration the engine refuses; the text names the file and the offending key.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The six files of the configuration directory read as one configuration and checked as a whole: every
// tag that one section names in another must exist.
struct EngineConfig {
  LogConfig log;
  QList<InboundConfig> inbounds;
  QList<OutboundConfig> outbounds;
  QList<RuleConfig> rules;
  QList<RuleSetConfig> ruleSets;
  QString finalOutbound;
  QString dnsStrategy;
  QList<DnsServerConfig> dnsServers;
  ControlConfig control;
  QStringList warnings;  // keys we do not use, reported once the log is open

  static const QStringList &fileNames();
  static EngineConfig load(const QString &directory);
  // The same from the files' texts, given in the order of fileNames().
  static EngineConfig parse(const QList<QByteArray> &texts);
  const OutboundConfig *outbound(const QString &tag) const;
  const DnsServerConfig *dnsServer(const QString &tag) const;
};
