#pragma once

#include <QMetaType>
#include <QtGlobal>

// The traffic reading handed to the node store each second while connected.
struct SboxLink {
  Q_GADGET
  Q_PROPERTY(qint64 up MEMBER up)
  Q_PROPERTY(qint64 down MEMBER down)
 public:
  qint64 up = 0;
  qint64 down = 0;
  bool operator==(const SboxLink &other) const = default;
};
