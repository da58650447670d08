/*
 * Keeps one main window and the start-up wishes for it. waitUntilReadyToShow stores the size,
 * alignment and a ready callback. attach() hands over the window and applies them through
 * applyPending. That step sets the size, creates the platform window, aligns the frame, runs the
 * callback once and aligns again. The window is held by QPointer, so every later call does nothing
 * after the window is destroyed.
 */
#include "platform/window_manager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

WindowManager &WindowManager::instance() {
  // Built on first use and never deleted, so the reference stays valid until the process ends.
  static WindowManager *manager = new WindowManager();
  return *manager;
}

void WindowManager::ensureInitialized() { m_initialized = true; }

void WindowManager::waitUntilReadyToShow(const WindowOptions &options, std::function<void()> onReady) {
  m_options = options;
  m_onReady = std::move(onReady);
  // Before attach the options only wait in m_options; attach() applies them later.
  if (m_window) applyPending();
}

void WindowManager::attach(QWindow *window) {
  // Attaching the same window again is a no-op, so the options are not reapplied and the
  // visibility signal is not connected twice.
  if (m_window == window) return;
  if (m_window) disconnect(m_window, nullptr, this, nullptr);
  m_window = window;
  if (!m_window) return;
  connect(m_window, &QWindow::visibleChanged, this, &WindowManager::visibilityChanged);
  applyPending();
}

void WindowManager::applyPending() {
  if (!m_window) return;
  if (m_options) {
    setSize(m_options->size);
    // The frame's size is known once the platform window exists; alignment places the frame.
    m_window->create();
    setAlignment(m_options->alignment);
  }
  if (m_onReady) {
    // Run once: a later attach (a recreated window) must not show it again by itself.
    const std::function<void()> ready = std::exchange(m_onReady, {});
    ready();
    // Some systems add the frame only when the window is first shown.
    if (m_options && m_window) setAlignment(m_options->alignment);
  }
}

void WindowManager::setSize(const QSizeF &size) {
  if (!m_window) return;
  m_window->resize(qRound(size.width()), qRound(size.height()));
}

void WindowManager::setAlignment(Qt::Alignment alignment) {
  if (!m_window) return;
  // Falls back to the primary screen while the window has none; with no screen at all the position
  // is left unchanged.
  QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = m_window->frameGeometry();
  // The default is centred. With an area of 1920x1040 at (0,0) and an 800x600 frame, x = 560 and y
  // = 220; AlignTop then sets y to 0.
  int x = area.x() + (area.width() - frame.width()) / 2;
  int y = area.y() + (area.height() - frame.height()) / 2;
  // The edge flags override the centred value. If both AlignLeft and AlignRight are set, right
  // wins because it is checked last.
  if (alignment & Qt::AlignLeft) x = area.left();
  if (alignment & Qt::AlignRight) x = area.x() + area.width() - frame.width();
  if (alignment & Qt::AlignTop) y = area.top();
  if (alignment & Qt::AlignBottom) y = area.y() + area.height() - frame.height();
  m_window->setFramePosition(QPoint(x, y));
}

void WindowManager::show() {
  if (!m_window) return;
  m_window->show();
  m_window->raise();
}

void WindowManager::hide() {
  if (m_window) m_window->hide();
}

void WindowManager::focus() {
  if (!m_window) return;
  m_window->raise();
  m_window->requestActivate();
}

bool WindowManager::isVisible() const { return m_window && m_window->isVisible(); }

// This also drops the visibility connection, so a window left from one test cannot signal into the
// next.
void WindowManager::reset() {
  if (m_window) disconnect(m_window, nullptr, this, nullptr);
  m_window = nullptr;
  m_initialized = false;
  m_options.reset();
  m_onReady = {};
}
