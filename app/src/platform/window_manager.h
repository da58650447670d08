#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWindow>
#include <functional>
#include <optional>

// How the main window first appears.
struct WindowOptions {
  QSizeF size;  // logical pixels
  Qt::Alignment alignment = Qt::AlignCenter;
};

// The desktop window service: size, alignment, show and hide of the one main window. The start-up
// sequence states how the window should appear before the window exists; the options are applied, and the
// "ready" callback run, when the UI hands its window over with attach().
class WindowManager : public QObject {
  Q_OBJECT
 public:
  static WindowManager &instance();

  void ensureInitialized();
  bool isInitialized() const { return m_initialized; }

  // Applies `options` and runs `onReady` once the window is attached (at once when it already is).
  void waitUntilReadyToShow(const WindowOptions &options, std::function<void()> onReady);
  std::optional<WindowOptions> pendingOptions() const { return m_options; }

  // The main window, once the UI has created it.
  void attach(QWindow *window);
  QWindow *window() const { return m_window; }

  // Whole logical pixels: a window cannot be 1401.4 pixels wide, so fractions are rounded.
  void setSize(const QSizeF &size);
  // Places the window on its screen's available area (top centre, centre, ...).
  void setAlignment(Qt::Alignment alignment);
  void show();
  void hide();
  void focus();
  bool isVisible() const;

  // Back to the state before start-up, for tests.
  void reset();

 signals:
  void visibilityChanged(bool visible);

 private:
  explicit WindowManager(QObject *parent = nullptr) : QObject(parent) {}
  void applyPending();

  bool m_initialized = false;
  QPointer<QWindow> m_window;
  std::optional<WindowOptions> m_options;
  std::function<void()> m_onReady;
};
