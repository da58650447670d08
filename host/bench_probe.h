#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;
class QTimer;

// Marks for the benchmark rows (bench/rows/client_*), written to standard output as
// "BENCH <mark> <CLOCK_MONOTONIC milliseconds>" when BREVANE_BENCH_PROBE is set; nothing otherwise.
//   first-frame  the main window's first frame is on screen
//   home         the home page is usable: signed in and the catalogue listed ("home-signed-out" when the
//                catalogue is listed but nobody is signed in)
//   connected    (BREVANE_BENCH_PROBE=connect only) the probe pressed connect once home was usable, and the
//                connection is up
// The probe looks at the window only until its last mark; after that it costs nothing.
// Under the probe, BREVANE_BENCH_CONTROL_PORT gives the engine's control API that port, and
// BREVANE_BENCH_ENGINE names the engine program to start (a copy under another name, which no stop by name
// reaches).
class BenchProbe : public QObject {
  Q_OBJECT
 public:
  static void installFromEnvironment(QObject *parent);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit BenchProbe(bool connect, QObject *parent);
  void poll();
  static void mark(const char *name);
  static void useBenchEngine();

  const bool m_connect;
  bool m_pressed = false;
  QPointer<QQuickWindow> m_window;
  QTimer *m_timer;
};
