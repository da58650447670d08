#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

// Tells the library where the engine executable lies. Installed, the engine is
// <prefix>/libexec/brevanevpn/embedded_service beside <prefix>/bin of the program; in a build tree it sits
// next to the program. Without either the bare name is answered and the system's search path decides.
class TunvexPlugin {
 public:
  // programDir: the directory of the running program (empty: the application's own).
  explicit TunvexPlugin(QString programDir = {});

  // Makes a new plug-in the handler of channel "tunvex".
  static void registerWith(const QString &programDir = {});

  QCoro::Task<QVariant> handle(QString method, QVariant arguments) const;
  // The answer of "esp".
  QString enginePath() const;

 private:
  QString m_programDir;
};
