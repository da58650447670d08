#pragma once

#include <QElapsedTimer>
#include <array>

// Bytes through the engine per second, over the last second, in 100 ms slices so that a reading right after
// a burst still shows it.
class TrafficMeter {
 public:
  TrafficMeter() { m_clock.start(); }
  void addUp(qint64 bytes) { slot().up += bytes; }
  void addDown(qint64 bytes) { slot().down += bytes; }
  qint64 up() const { return sum(true); }
  qint64 down() const { return sum(false); }

 private:
  struct Slice {
    qint64 index = -1;
    qint64 up = 0;
    qint64 down = 0;
  };
  static constexpr int kSlices = 10;
  static constexpr qint64 kSliceMs = 100;

  Slice &slot();
  qint64 sum(bool up) const;

  QElapsedTimer m_clock;
  std::array<Slice, kSlices> m_slices{};
};
