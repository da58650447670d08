#pragma once

#include <QString>

// Where e-mail goes on this service: nothing is mailed. Each message is appended to <data>/outbox.txt and
// shown on the console, so whoever runs the service can read the codes.
class MailOutbox {
 public:
  explicit MailOutbox(QString dataDir) : m_dataDir(std::move(dataDir)) {}
  void send(const QString &to, const QString &subject, const QString &text);
  QString path() const;

 private:
  QString m_dataDir;
};
