/*
 * Counts down with a QTimer whose interval is the step length, and every change of seconds,
 * length, step or running state emits the one changed signal all four properties share.
 */
#include "ui/account/code_countdown.h"

CodeCountdown::CodeCountdown(QObject *parent) : QObject(parent) {
  m_timer.setInterval(1000);
  connect(&m_timer, &QTimer::timeout, this, &CodeCountdown::tick);
}

void CodeCountdown::setLength(int length) {
  if (length == m_length) return;
  m_length = length;
  emit changed();
}

void CodeCountdown::setStepMs(int ms) {
  if (ms == m_timer.interval()) return;
  m_timer.setInterval(ms);
  emit changed();
}

void CodeCountdown::start() {
  if (m_timer.isActive()) return;
  m_seconds = m_length;
  m_timer.start();
  emit changed();
}

void CodeCountdown::stop() {
  m_timer.stop();
  m_seconds = 0;
  emit changed();
}

void CodeCountdown::tick() {
  // With length 0, start still runs the timer once, and the first tick clamps -1 to 0 and stops
  // it.
  m_seconds = qMax(0, m_seconds - 1);
  if (m_seconds == 0) m_timer.stop();
  emit changed();
}
