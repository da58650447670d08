#include "host_program.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <optional>

#include "bench_probe.h"
#include "platform/single_instance.h"
#include "register_generated_plugins.h"
#ifdef BREVANE_E2E_HOOKS
#include "e2e_hook.h"
#endif

namespace {
int g_signalPipe[2] = {-1, -1};
const QByteArray kShow = QByteArrayLiteral("show");

std::optional<AppDelegate::Options> &pendingOptions() {
  static std::optional<AppDelegate::Options> options;
  return options;
}
HostProgram *g_current = nullptr;

void onSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here; the event loop does the rest.
  [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &byte, 1);
}

void launchPending() {
  if (!pendingOptions()) return;
  auto *host = new HostProgram(*pendingOptions(), QCoreApplication::instance());
  pendingOptions().reset();
  if (!host->launch()) {
    // A second start: the running instance shows its window; nothing here has started yet, so the process
    // ends on the spot (the application object is still being built and cannot run a quit).
    std::fflush(stdout);
    ::_exit(0);
  }
}
}  // namespace

HostProgram::HostProgram(AppDelegate::Options options, QObject *parent)
    : QObject(parent),
      m_delegate(std::move(options)),
      // Named apart from the library's own start-up lock (used by the Windows build).
      m_instance(new SingleInstance(QStringLiteral("brevaneVPN-host"), this)) {
  g_current = this;
  connect(m_instance, &SingleInstance::messageReceived, this, [this](const QByteArray &message) {
    if (message.trimmed() != kShow) return;
    const QWindow *w = m_delegate.mainWindow();
    m_delegate.applicationShouldHandleReopen(w && w->isVisible());
    m_delegate.applicationDidBecomeActive();
  });
}

HostProgram::~HostProgram() {
  if (g_current == this) g_current = nullptr;
}

void HostProgram::installAtStartup(AppDelegate::Options options) {
  pendingOptions() = std::move(options);
  if (QCoreApplication::instance())
    launchPending();
  else
    qAddPreRoutine(launchPending);
}

HostProgram *HostProgram::current() { return g_current; }

bool HostProgram::launch() {
  if (!m_instance->acquire(kShow)) return false;
  m_delegate.applicationDidFinishLaunching();
  watchTerminationSignals();
  RegisterGeneratedPlugins(&m_plugins);
  BenchProbe::installFromEnvironment(this);
#ifdef BREVANE_E2E_HOOKS
  E2eHook::installFromEnvironment(this);
#endif
  return true;
}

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
