#pragma once

#include <QElapsedTimer>
#include <array>
#include <atomic>

// Bytes through the engine per second, over the last second, in 100 ms slices so that a reading right after
// a burst still shows it. Every relay thread adds to it; the control API reads it.
class TrafficMeter {
 public:
  TrafficMeter() { m_clock.start(); }
  void addUp(qint64 bytes) {
    slot().up.fetch_add(bytes, std::memory_order_relaxed);
    m_totalUp.fetch_add(bytes, std::memory_order_relaxed);
  }
  void addDown(qint64 bytes) {
    slot().down.fetch_add(bytes, std::memory_order_relaxed);
    m_totalDown.fetch_add(bytes, std::memory_order_relaxed);
  }
  qint64 up() const { return sum(true); }
  qint64 down() const { return sum(false); }
  // Every byte since the start.
  qint64 totalUp() const { return m_totalUp.load(std::memory_order_relaxed); }
  qint64 totalDown() const { return m_totalDown.load(std::memory_order_relaxed); }

 private:
  struct Slice {
    std::atomic<qint64> index{-1};
    std::atomic<qint64> up{0};
    std::atomic<qint64> down{0};
  };
  static constexpr int kSlices = 10;
  static constexpr qint64 kSliceMs = 100;

  Slice &slot();
  qint64 sum(bool up) const;

  QElapsedTimer m_clock;
  std::array<Slice, kSlices> m_slices;
  std::atomic<qint64> m_totalUp{0};
  std::atomic<qint64> m_totalDown{0};
};
