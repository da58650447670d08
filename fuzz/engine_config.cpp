// The engine's configuration reader over six files of any content: the input is split at NUL bytes into
// log, inbounds, dns, outbounds, experimental and route (in that order; a missing file is "{}"). A bad file
// must be refused with a ConfigError, never a crash; an accepted one must hold together.
#include "engine_config.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QList<QByteArray> texts = fuzz::bytes(data, size).split('\0');
  const qsizetype files = EngineConfig::fileNames().size();
  if (texts.size() > files) return 0;
  while (texts.size() < files) texts << QByteArrayLiteral("{}");
  try {
    const EngineConfig cfg = EngineConfig::parse(texts);
    FUZZ_CHECK(!cfg.inbounds.isEmpty() && !cfg.outbounds.isEmpty());
    FUZZ_CHECK(cfg.outbound(cfg.finalOutbound) != nullptr);
    for (const RuleConfig &rule : cfg.rules) {
      if (rule.action == QLatin1String("route")) FUZZ_CHECK(cfg.outbound(rule.outbound) != nullptr);
      for (const Cidr &cidr : rule.cidrs) FUZZ_CHECK(cidr.prefix >= 0 && cidr.prefix <= 128);
    }
    if (cfg.control.enabled) FUZZ_CHECK(!cfg.control.secret.isEmpty());
  } catch (const ConfigError &) {
  }
  // The address forms of "ip_cidr" and rule-set files, on each line.
  for (const QByteArray &line : fuzz::bytes(data, size).split('\n')) {
    Cidr cidr;
    if (Cidr::parse(QString::fromUtf8(line), &cidr)) {
      FUZZ_CHECK(cidr.prefix >= 0 && cidr.prefix <= 128);
      (void)cidr.contains(QHostAddress(QStringLiteral("10.0.0.1")));
      (void)cidr.contains(QHostAddress(QStringLiteral("::ffff:10.0.0.1")));
    }
  }
  return 0;
}
