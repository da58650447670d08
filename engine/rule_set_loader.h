#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include "engine_config.h"

// Loads every rule set before the engine reports that it started: remote ones are downloaded through their
// detour outbound. The format is ours: one CIDR (or address) per line, "#" starts a comment. A set that
// cannot be had is logged and stays empty, so its rules match nothing.
class RuleSetLoader : public QObject {
  Q_OBJECT
 public:
  RuleSetLoader(const EngineConfig &config, QObject *parent = nullptr);

  void load();
  const QHash<QString, QList<Cidr>> &sets() const { return m_sets; }

  // Returns the networks of a rule-set text; counts lines that are neither blank, comment nor CIDR.
  static QList<Cidr> parse(const QByteArray &text, int *invalidLines);

 signals:
  void finished();

 private:
  void store(const RuleSetConfig &set, const QByteArray &text);
  void done();

  const EngineConfig &m_config;
  QHash<QString, QList<Cidr>> m_sets;
  int m_pending = 0;
};
