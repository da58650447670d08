/*
 * Records each outgoing mail as one tab-separated line in the outbox file in the data folder, and
 * echoes the same line to standard output.
 */
#include "mail_outbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

QString MailOutbox::path() const { return QDir(m_dataDir).filePath(QStringLiteral("outbox.txt")); }

void MailOutbox::send(const QString &to, const QString &subject, const QString &text) {
  const QString line = QStringLiteral("%1\tto=%2\tsubject=%3\t%4")
                           .arg(QDateTime::currentDateTime().toString(Qt::ISODate), to, subject, text);
  QFile f(path());
  // The line still goes to the console when the file cannot be opened.
  if (f.open(QIODevice::Append | QIODevice::Text)) {
    f.write(line.toUtf8() + '\n');
    // Owner-only read and write, the same as the process umask.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  QTextStream(stdout) << "outbox: " << line << Qt::endl;
}
