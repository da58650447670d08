#include "signal_watcher.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <csignal>

namespace {
// [0] is written by the handler, [1] read by the event loop.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_taken{false};

void onSignal(int signalNumber) {
  const auto byte = static_cast<unsigned char>(signalNumber);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}
}  // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent) : QObject(parent) {
  if (g_taken.exchange(true)) return;
  // Non-blocking, so a burst of signals can never stall the handler on a full pipe.
  if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
    g_taken = false;
    return;
  }
  m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::onReadable);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls elsewhere in the program carry on as if nothing happened.
  action.sa_flags = SA_RESTART;
  for (const int signalNumber : signalNumbers) sigaction(signalNumber, &action, nullptr);
}

SignalWatcher::~SignalWatcher() {
  if (!m_notifier) return;
  // The handlers and the socket pair stay: a signal that arrives while the program is on its way out is
  // written to nobody instead of ending the process half-way through its clean-up.
  delete m_notifier;
  g_taken = false;
}

void SignalWatcher::onReadable() {
  unsigned char byte = 0;
  while (::read(g_pipe[1], &byte, 1) == 1) emit received(byte);
}
