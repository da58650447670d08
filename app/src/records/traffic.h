#pragma once

#include <QMetaType>
#include <QtGlobal>

// One traffic reading of the engine: bytes per second over the last second, up and down. `reached` is false
// when the engine did not answer at all (no process, refused, timed out): the figures are then zero.
struct Traffic {
  Q_GADGET
  Q_PROPERTY(qint64 up MEMBER up)
  Q_PROPERTY(qint64 down MEMBER down)
  Q_PROPERTY(bool reached MEMBER reached)
 public:
  qint64 up = 0;
  qint64 down = 0;
  bool reached = true;
  bool operator==(const Traffic &other) const = default;
};
