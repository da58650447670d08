#include "host_program.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "register_generated_plugins.h"

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here; the event loop does the rest.
  [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &byte, 1);
}
}  // namespace

HostProgram::HostProgram(AppDelegate::Options options, QObject *parent)
    : QObject(parent), m_delegate(std::move(options)), m_instance(QStringLiteral("brevaneVPN")) {
  connect(&m_instance, &SingleInstance::showRequested, this, [this] {
    const QWindow *w = m_delegate.mainWindow();
    m_delegate.applicationShouldHandleReopen(w && w->isVisible());
    m_delegate.applicationDidBecomeActive();
  });
}

HostProgram::~HostProgram() = default;

bool HostProgram::launch() {
  if (!m_instance.acquire()) return false;
  watchTerminationSignals();
  RegisterGeneratedPlugins(&m_plugins);
  return true;
}

void HostProgram::windowReady() { m_delegate.applicationDidFinishLaunching(); }

void HostProgram::watchTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
  m_signals = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
  connect(m_signals, &QSocketNotifier::activated, this, [] {
    char byte;
    [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &byte, 1);
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}
