#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>

// Reach tests of one node. Both give whole milliseconds and 0 for "no answer". A node that answered is
// never reported as 0, even when it answered within the first millisecond (loopback nodes do): 0 is
// reserved for failure.
namespace TestConnection {

// Time to open a TCP connection (closed at once). Bounded like the ping's own wait: a test that runs out
// counts as 0, so an unreachable node cannot hold a measurement pass for the system's connect time-out.
QCoro::Task<int> testTCPConnection(QString host, int port,
                                   std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

// Echo reply time of one system ping (one request, 2000 ms wait, 1 s interval, TTL 255).
QCoro::Task<int> testUDPConnection(QString host);

// Ends every test in flight (each reports no answer once its event arrives) and answers every later one
// with 0 at once: for the end of the program, so that no test is left waiting in a coroutine frame that is
// never resumed. testsInFlight() counts the tests not finished yet.
void stopAll();
int testsInFlight();

// The reply time of the first result in ping's output, in whole milliseconds; 0 when there is none.
int parsePingTime(const QString &output);
// True when `host` can only be read as a host name or address, never as a command-line option.
bool isPlainHost(const QString &host);

}  // namespace TestConnection
