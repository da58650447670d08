/*
 * Answers the "tunvex" method channel with the engine's path. registerWith wraps one shared const
 * plug-in in the handler closure, so the channel keeps it alive for as long as it holds the
 * handler. handle answers "esp" with enginePath and reports any other method as not implemented.
 * enginePath tries the installed location, then the program's own folder, then the bare name.
 */
#include "tunvex_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "platform/method_channel.h"

namespace {
const char kChannel[] = "tunvex";
const char kEngine[] = "embedded_service";

bool isExecutableFile(const QString &path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}
}  // namespace

TunvexPlugin::TunvexPlugin(QString programDir) : m_programDir(std::move(programDir)) {}

void TunvexPlugin::registerWith(const QString &programDir) {
  // The closure copies this pointer, so every copy of the handler uses the same plug-in.
  auto plugin = std::make_shared<const TunvexPlugin>(programDir);
  MethodChannel::setMethodCallHandler(
      QString::fromLatin1(kChannel),
      [plugin](const QString &method, const QVariant &args) { return plugin->handle(method, args); });
}

QString TunvexPlugin::enginePath() const {
  const QDir dir(m_programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_programDir);
  // For a program in /usr/bin this cleans to /usr/libexec/brevanevpn/embedded_service.
  const QString installed =
      QDir::cleanPath(dir.filePath(QStringLiteral("../libexec/brevanevpn/") + QLatin1String(kEngine)));
  // A path counts only if it is a regular file that is executable; a directory or a plain file is
  // passed over.
  if (isExecutableFile(installed)) return QFileInfo(installed).absoluteFilePath();
  const QString buildTree = dir.filePath(QLatin1String(kEngine));
  if (isExecutableFile(buildTree)) return QFileInfo(buildTree).absoluteFilePath();
  return QString::fromLatin1(kEngine);
}

QCoro::Task<QVariant> TunvexPlugin::handle(QString method, QVariant arguments) const {
  Q_UNUSED(arguments);
  // The arguments are ignored; the path is computed anew on each call.
  if (method == QLatin1String("esp")) co_return QVariant(enginePath());
  MethodChannel::notImplemented(QString::fromLatin1(kChannel), method);
}
