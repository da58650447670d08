/*
 * Walks the configured rules in order from a given index and returns the first decision. Each rule
 * is matched on names, networks, rule-set networks and ports.
 */
#include "router.h"

bool Router::matches(const RuleConfig &rule, const Destination &dest) const {
  // Address conditions (names, networks, rule sets) match when any of them does; the port must match too.
  const bool hasAddressCondition = !rule.domains.isEmpty() || !rule.domainSuffixes.isEmpty() ||
                                   !rule.cidrs.isEmpty() || !rule.ruleSets.isEmpty();
  if (hasAddressCondition) {
    bool hit = false;
    if (!dest.domain.isEmpty()) {
      hit = rule.domains.contains(dest.domain);
      for (const QString &suffix : rule.domainSuffixes) {
        if (hit) break;
        // Example: the suffix example.com matches example.com and a.example.com but not
        // badexample.com; written as .example.com, it matches only subdomains.
        hit = dest.domain == suffix || dest.domain.endsWith(QLatin1Char('.') + suffix) ||
              (suffix.startsWith(QLatin1Char('.')) && dest.domain.endsWith(suffix));
      }
    }
    // Network conditions need an address, so an unresolved name matches only by name; a resolve
    // rule placed earlier lets later network rules see the address.
    if (!hit && !dest.address.isNull()) {
      for (const Cidr &c : rule.cidrs) {
        if ((hit = c.contains(dest.address))) break;
      }
      for (const QString &tag : rule.ruleSets) {
        if (hit) break;
        // An unknown tag yields an empty list and matches nothing.
        for (const Cidr &c : m_sets.value(tag)) {
          if ((hit = c.contains(dest.address))) break;
        }
      }
    }
    if (!hit) return false;
  }
  // A rule without address conditions matches on its ports alone, or matches everything when it
  // has no ports either.
  if (!rule.ports.isEmpty() && !rule.ports.contains(dest.port)) return false;
  return true;
}

Router::Step Router::evaluate(const Destination &dest, int from) const {
  for (int i = from; i < m_config.rules.size(); ++i) {
    const RuleConfig &rule = m_config.rules.at(i);
    if (!matches(rule, dest)) continue;
    if (rule.action == QLatin1String("resolve")) {
      // An address destination needs no resolving: go on with the next rule.
      if (!dest.domain.isEmpty() && dest.address.isNull())
        return Step{Step::Resolve, {}, rule.strategy, i + 1};
      continue;
    }
    if (rule.action == QLatin1String("reject")) return Step{Step::Reject, {}, {}, i + 1};
    return Step{Step::Route, rule.outbound, {}, i + 1};
  }
  // next equals the rule count, so resuming from here would go straight to the final outbound.
  return Step{Step::Route, m_config.finalOutbound, {}, static_cast<int>(m_config.rules.size())};
}
