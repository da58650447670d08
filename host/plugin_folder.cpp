/*
 * Points Qt's plug-in search at the program's own plug-in folder before the application object
 * exists. install reads the executable's path from /proc, find picks the first candidate folder
 * that holds a platforms subfolder, and libraryPaths puts that folder ahead of the user's
 * QT_PLUGIN_PATH entries.
 */
#include "plugin_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef BREVANE_INSTALLED_PLUGIN_FOLDER
// Relative to the executable's directory; a build may define another path.
#define BREVANE_INSTALLED_PLUGIN_FOLDER "../lib/brevanevpn/plugins"
#endif

namespace PluginFolder {

QString find(const QString &programDir, const QStringList &candidates) {
  const QDir program(programDir);
  for (const QString &relative : candidates) {
    const QDir dir(program.filePath(relative));
    // A platforms subfolder marks a plug-in folder, and the path comes back cleaned: bin/../lib/x
    // becomes lib/x.
    if (dir.exists(QStringLiteral("platforms"))) return QDir::cleanPath(dir.absolutePath());
  }
  return {};
}

QStringList libraryPaths(const QString &folder, const QString &qtPluginPath) {
  QStringList paths{folder};
  // Entries keep their order, and an entry equal to the program's folder is not added twice.
  for (const QString &entry : qtPluginPath.split(QDir::listSeparator(), Qt::SkipEmptyParts))
    if (!paths.contains(entry)) paths.append(entry);
  return paths;
}

void install() {
  // The application object does not exist yet, so its directory comes from the kernel.
  const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (program.isEmpty()) return;
  const QString folder = find(QFileInfo(program).absolutePath(),
                              {QStringLiteral("plugins"), QStringLiteral(BREVANE_INSTALLED_PLUGIN_FOLDER)});
  if (folder.isEmpty()) return;
  // Without QT_PLUGIN_PATH the program's folder is the only path.
  QCoreApplication::setLibraryPaths(libraryPaths(folder, qEnvironmentVariable("QT_PLUGIN_PATH")));
}

}  // namespace PluginFolder
