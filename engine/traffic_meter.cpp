#include "traffic_meter.h"

TrafficMeter::Slice &TrafficMeter::slot() {
  const qint64 index = m_clock.elapsed() / kSliceMs;
  Slice &s = m_slices[static_cast<size_t>(index % kSlices)];
  qint64 seen = s.index.load(std::memory_order_acquire);
  // The first thread into a new slice empties it; a byte count racing with that may be lost, which a
  // once-a-second reading does not notice.
  if (seen != index && s.index.compare_exchange_strong(seen, index, std::memory_order_acq_rel)) {
    s.up.store(0, std::memory_order_relaxed);
    s.down.store(0, std::memory_order_relaxed);
  }
  return s;
}

qint64 TrafficMeter::sum(bool up) const {
  const qint64 now = m_clock.elapsed() / kSliceMs;
  qint64 total = 0;
  for (const Slice &s : m_slices) {
    if (s.index.load(std::memory_order_acquire) > now - kSlices)
      total += (up ? s.up : s.down).load(std::memory_order_relaxed);
  }
  return total;
}
