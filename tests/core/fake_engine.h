#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "sbox/sbox.h"
#include "tunvex/system_wide_mode.h"

// A scripted engine for the controller's own rules (time-outs, start errors, ordering). The real engine
// is exercised by the end-to-end test.
struct FakeEngine {
  static inline int starts = 0;
  static inline int stops = 0;
  static inline int startedQueries = 0;
  // The started state turns true at this query (1 = at once); -1: never.
  static inline int startedAt = 1;
  static inline QString startError;
  static inline QString outbound, country, prefix;
  static inline bool globalAgent = false;
  static inline QStringList *log = nullptr;
  // Whether each coming traffic reading reaches the engine ('y') or finds none ('n'); readings past the
  // script reach it.
  static inline QString readings;
  // What the engine says of the system-wide mode once started ("" when the run did not ask for it).
  static inline QString capture;
  // Whether each coming look at the node finds it answering ('y') or not ('n'); looks past the script find it.
  static inline QString probes;
  static inline int probeCount = 0;

  static void install() {
    starts = stops = startedQueries = 0;
    startedAt = 1;
    startError.clear();
    outbound.clear();
    country.clear();
    prefix.clear();
    readings.clear();
    capture.clear();
    probes.clear();
    probeCount = 0;
    Sbox::setBackend({&start, &stop, &started, &links, &probe});
  }

  static QCoro::Task<void> start(QString o, bool g, QString c, QString p) {
    ++starts;
    startedQueries = 0;
    outbound = o;
    globalAgent = g;
    country = c;
    prefix = p;
    if (log) *log << QStringLiteral("engine-start");
    if (!startError.isEmpty()) throw std::runtime_error(startError.toStdString());
    co_return;
  }
  static QCoro::Task<void> stop() {
    ++stops;
    if (log) *log << QStringLiteral("engine-stop");
    co_return;
  }
  static QCoro::Task<bool> started() {
    ++startedQueries;
    const bool up = startedAt != -1 && startedQueries >= startedAt;
    if (up) SystemWideMode::instance()->setEngineState(SystemWideMode::parseEngineState(capture));
    co_return up;
  }
  static QCoro::Task<SboxLink> links() {
    const bool reached = readings.isEmpty() || readings.front() != QLatin1Char('n');
    if (!readings.isEmpty()) readings.remove(0, 1);
    co_return reached ? SboxLink{120, 3400} : SboxLink{0, 0, false};
  }
  static QCoro::Task<LinkProbe> probe() {
    ++probeCount;
    const bool reachable = probes.isEmpty() || probes.front() != QLatin1Char('n');
    if (!probes.isEmpty()) probes.remove(0, 1);
    co_return LinkProbe{true, reachable, 5};
  }
};
