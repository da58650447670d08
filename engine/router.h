#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include "destination.h"
#include "engine_config.h"

// Picks the outbound for a destination by walking the rules in order. A "resolve" rule cannot be finished
// here for a name without an address: the caller resolves it and continues from the rule after it.
class Router {
 public:
  using Destination = ::Destination;
  struct Step {
    enum Kind { Route, Resolve, Reject } kind = Route;
    QString outbound;
    QString strategy;  // for Resolve
    int next = 0;      // the rule to continue from after resolving
  };

  explicit Router(const EngineConfig &config) : m_config(config) {}
  void setRuleSet(const QString &tag, const QList<Cidr> &cidrs) { m_sets.insert(tag, cidrs); }

  Step evaluate(const Destination &dest, int from) const;

 private:
  bool matches(const RuleConfig &rule, const Destination &dest) const;

  const EngineConfig &m_config;
  QHash<QString, QList<Cidr>> m_sets;
};
