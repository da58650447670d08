#pragma once

#include <QStringList>

// The admin command line: works on a data folder directly (the service may be running on it) for people
// running the demo and for tests.
class AdminCommand {
 public:
  // args: everything after "admin"; returns the process exit code.
  static int run(const QStringList &args);
  static QString usage();
};
