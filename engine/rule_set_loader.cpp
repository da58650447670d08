/*
 * Loads each configured rule set into m_sets, reading a local file at once or downloading over
 * HTTP through the set's detour outbound. It emits finished once every download has ended. Text is
 * parsed one network per line, and a set that cannot be read or downloaded stays present but
 * empty.
 */
#include "rule_set_loader.h"

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include "engine_log.h"

RuleSetLoader::RuleSetLoader(const EngineConfig &config, QObject *parent)
    : QObject(parent), m_config(config) {}

// Text after '#' is dropped and the rest is trimmed, so blank and comment-only lines are skipped
// without being counted; any other line that Cidr::parse rejects adds one to invalidLines.
QList<Cidr> RuleSetLoader::parse(const QByteArray &text, int *invalidLines) {
  QList<Cidr> out;
  *invalidLines = 0;
  for (const QByteArray &raw : text.split('\n')) {
    QByteArray line = raw;
    const qsizetype hash = line.indexOf('#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (line.isEmpty()) continue;
    Cidr cidr;
    if (Cidr::parse(QString::fromLatin1(line), &cidr))
      out << cidr;
    else
      ++*invalidLines;
  }
  return out;
}

void RuleSetLoader::store(const RuleSetConfig &set, const QByteArray &text) {
  int invalid = 0;
  const QList<Cidr> cidrs = parse(text, &invalid);
  // This replaces the empty placeholder that load inserted for the tag.
  m_sets.insert(set.tag, cidrs);
  QString line = QStringLiteral("rule-set[%1]: %2 networks loaded").arg(set.tag).arg(cidrs.size());
  if (invalid > 0) line += QStringLiteral(", %1 unreadable lines skipped").arg(invalid);
  EngineLog::info(line);
}

void RuleSetLoader::load() {
  m_pending = 1;  // held until every request is out, so a quick failure cannot finish early
  for (const RuleSetConfig &set : m_config.ruleSets) {
    // Every tag gets an entry first, so a set whose file or download fails still exists as an
    // empty list.
    m_sets.insert(set.tag, {});
    if (set.type == QLatin1String("local")) {
      QFile f(set.path);
      if (f.open(QIODevice::ReadOnly))
        store(set, f.readAll());
      else
        EngineLog::error(
            QStringLiteral("rule-set[%1]: cannot read %2: %3").arg(set.tag, set.path, f.errorString()));
      continue;
    }
    const OutboundConfig *detour = m_config.outbound(set.downloadDetour);
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    // socks and http detours become a Qt proxy, and any other type leaves NoProxy.
    // HostNameLookupCapability has the SOCKS proxy resolve the URL's host name.
    if (detour->type == QLatin1String("socks")) {
      proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, detour->server, detour->serverPort, detour->username,
                            detour->password);
      proxy.setCapabilities(proxy.capabilities() | QNetworkProxy::HostNameLookupCapability);
    } else if (detour->type == QLatin1String("http")) {
      proxy = QNetworkProxy(QNetworkProxy::HttpProxy, detour->server, detour->serverPort, detour->username,
                            detour->password);
    } else if (detour->type == QLatin1String("block")) {
      EngineLog::error(
          QStringLiteral("rule-set[%1]: download detour %2 blocks all traffic; the set stays empty")
              .arg(set.tag, detour->tag));
      continue;
    }
    QNetworkRequest request{QUrl(set.url)};
    // After ten seconds without transfer progress the request is aborted, ends with an error, and
    // counts as a failed download.
    request.setTransferTimeout(10000);
    // One manager per set: a manager's proxy applies to all of its requests.
    auto *network = new QNetworkAccessManager(this);
    network->setProxy(proxy);
    QNetworkReply *reply = network->get(request);
    ++m_pending;
    connect(reply, &QNetworkReply::finished, this, [this, reply, set] {
      // deleteLater lets the reply survive this handler, whose reads below still use it.
      reply->deleteLater();
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      // A network error or any status other than 200, such as 404, leaves the set empty.
      if (reply->error() != QNetworkReply::NoError || status != 200) {
        EngineLog::error(QStringLiteral("rule-set[%1]: download failed (%2); the set stays empty")
                             .arg(set.tag, reply->error() != QNetworkReply::NoError
                                               ? reply->errorString()
                                               : QStringLiteral("status %1").arg(status)));
      } else {
        store(set, reply->readAll());
      }
      done();
    });
  }
  // The queued call releases the initial count only after load returns, even when nothing is
  // downloaded. Example: with two downloads, m_pending goes from 1 to 3, this call leaves 2, and
  // the second finished reply emits finished.
  QTimer::singleShot(0, this, &RuleSetLoader::done);
}

void RuleSetLoader::done() {
  if (--m_pending == 0) emit finished();
}
