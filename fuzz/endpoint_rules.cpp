// The client's endpoint-rule parser: the service addresses (one per line of the input) become direct-route
// rules of the engine's route file. Properties: every address that parses gives exactly one rule, the six
// files the client writes are accepted by the engine's own configuration reader, and each rule names the
// address it came from (an address cannot smuggle in rules of its own).
#include <QJsonDocument>

#include "engine_config.h"
#include "fuzz_support.h"
#include "tunvex/config.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the mode: global, or direct for a country's addresses (two more rules).
  const bool byCountry = data[0] & 1;
  const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
  const QStringList endpoints = text.split(QLatin1Char('\n'));

  const QList<ApiDesc> descs = Config::parseApiDesc(endpoints);
  FUZZ_CHECK(descs.size() <= endpoints.size());
  for (const ApiDesc &desc : descs) {
    FUZZ_CHECK(!desc.host.isEmpty());
    FUZZ_CHECK(desc.port >= 0 && desc.port <= 65535);
    const QJsonDocument rule = QJsonDocument::fromJson(desc.routeString().toUtf8());
    FUZZ_CHECK(rule.isObject());
  }

  const QString outbound =
      QStringLiteral(R"({"type": "socks", "tag": "out_proxy", "server": "127.0.0.1", "server_port": 1080})");
  const QString country = byCountry ? QStringLiteral("cn") : QString();
  QList<QByteArray> texts;
  for (const auto &file : Config::files(QStringLiteral("/tmp/engine.log"), outbound, country,
                                        QStringLiteral("http://127.0.0.1:18080/rules"), endpoints))
    texts << file.second.toUtf8();

  try {
    const EngineConfig cfg = EngineConfig::parse(texts);
    FUZZ_CHECK(cfg.rules.size() == descs.size() + (byCountry ? 2 : 0));
    for (qsizetype i = 0; i < descs.size(); ++i) {
      const RuleConfig &rule = cfg.rules.at(i);
      FUZZ_CHECK(rule.outbound == QLatin1String("out_direct"));
      FUZZ_CHECK(rule.ports.size() == 1 && rule.ports.first() == descs.at(i).port);
      if (descs.at(i).isDomain) {
        FUZZ_CHECK(rule.domains.size() == 1 && rule.cidrs.isEmpty());
        FUZZ_CHECK(rule.domains.first() == descs.at(i).host.toLower());
      } else {
        FUZZ_CHECK(rule.cidrs.size() == 1 && rule.domains.isEmpty());
        FUZZ_CHECK(rule.cidrs.first().contains(QHostAddress(descs.at(i).host)));
      }
    }
  } catch (const ConfigError &e) {
    std::fprintf(stderr, "the engine refuses the client's configuration: %s\n", e.what());
    std::abort();
  }
  return 0;
}
