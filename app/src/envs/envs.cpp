/*
 * Reads build-time deployment constants and merges the service address lists. apiEndpoint splits
 * the comma-separated built-in list. apiEndpointList places stored addresses before built-in ones
 * and drops duplicates. saveApiList stores a new list and logs the resulting merge.
 */
#include "envs/envs.h"

#include <deployment.h>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {
QString listText(const QStringList &list) {
  return QStringLiteral("[") + list.join(QStringLiteral(", ")) + "]";
}
}  // namespace

QString Envs::platform() { return QString::fromLatin1(deployment::kPlatform); }

bool Envs::isPC() { return deployment::kIsPC; }

// Always the text "true", whatever the build.
QString Envs::isEncryption() { return QStringLiteral("true"); }

QStringList Envs::apiEndpoint() {
  QStringList out;
  // Pieces are trimmed and empty ones dropped, so " a, ,b" gives [a, b].
  for (const QString &item : QString::fromUtf8(deployment::kApiEndpoints).split(QLatin1Char(','))) {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty()) out << trimmed;
  }
  return out;
}

QStringList Envs::apiEndpointList() {
  const QStringList builtIn = apiEndpoint();
  Log::console(QStringLiteral("Env API: ") + listText(builtIn));
  QStringList merged;
  // Stored entries come first, so stored [b, c] and built-in [a, b] merge to [b, c, a].
  for (const QString &a : Preferences::instance().getStringList(QStringLiteral("api_list"))) {
    if (!merged.contains(a)) merged << a;
  }
  for (const QString &a : builtIn) {
    if (!merged.contains(a)) merged << a;
  }
  Log::console(QStringLiteral("Final API: ") + listText(merged));
  return merged;
}

void Envs::saveApiList(const QStringList &list) {
  Log::console(QStringLiteral("Get API: ") + listText(list));
  Preferences::instance().setStringList(QStringLiteral("api_list"), list);
  // Called only for its log lines; the returned list is discarded.
  apiEndpointList();
}
