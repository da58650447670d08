#include "traffic_meter.h"

TrafficMeter::Slice &TrafficMeter::slot() {
  const qint64 index = m_clock.elapsed() / kSliceMs;
  Slice &s = m_slices[static_cast<size_t>(index % kSlices)];
  if (s.index != index) s = Slice{index, 0, 0};
  return s;
}

qint64 TrafficMeter::sum(bool up) const {
  const qint64 now = m_clock.elapsed() / kSliceMs;
  qint64 total = 0;
  for (const Slice &s : m_slices) {
    if (s.index > now - kSlices) total += up ? s.up : s.down;
  }
  return total;
}
