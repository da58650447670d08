#pragma once

#include <QMetaType>
#include <QtGlobal>

// One traffic reading of the engine: bytes per second over the last second, up and down.
struct Traffic {
  Q_GADGET
  Q_PROPERTY(qint64 up MEMBER up)
  Q_PROPERTY(qint64 down MEMBER down)
 public:
  qint64 up = 0;
  qint64 down = 0;
  bool operator==(const Traffic &other) const = default;
};
