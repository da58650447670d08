#pragma once

#include <QString>
#include <QStringList>

// Qt's plug-ins are looked up in the program's own folder only (built next to the program, installed under its
// private library folder), which links every kind of plug-in to the system's folder except the picture formats:
// of those it holds the ones the program reads. Qt Quick asks for every readable format at its first picture,
// and without this every format plug-in on the system and its codec libraries would be loaded.
namespace PluginFolder {
// The folder for a program at `programDir`: the first of `candidates` (relative to it) that holds the platform
// plug-ins; empty when none does (e.g. a test program elsewhere), and Qt keeps its usual paths.
QString find(const QString &programDir, const QStringList &candidates);
// Qt's library paths for `folder`: the folder, then every entry of `qtPluginPath` (the user's QT_PLUGIN_PATH).
QStringList libraryPaths(const QString &folder, const QString &qtPluginPath);
// Before the application object exists.
void install();
}  // namespace PluginFolder
