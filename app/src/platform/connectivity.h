#pragma once

#include <QObject>

// Network connectivity as the system reports it. "none" only when the backend says so: no backend, or an
// unknown state, counts as connected.
class Connectivity : public QObject {
  Q_OBJECT
 public:
  static Connectivity &instance();

  bool isNone() const;
  // Tests force a state; std::nullopt-like reset with clearOverride().
  void setOverride(bool none);
  void clearOverride();

 signals:
  void changed(bool none);

 private:
  explicit Connectivity(QObject *parent = nullptr);
  int m_override = -1;
};
