#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QString>

// A document dialog's content: the service's HTML text of one named document, fetched once the dialog
// opens. Until it arrives, or when the request fails, the content stays empty.
class DocumentController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString documentName MEMBER m_name NOTIFY documentNameChanged)
  Q_PROPERTY(QString content READ content NOTIFY contentChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY contentChanged)

 public:
  explicit DocumentController(QObject *parent = nullptr) : QObject(parent) {}

  QString content() const { return m_content; }
  bool loaded() const { return m_loaded; }
  Q_INVOKABLE void load();

 signals:
  void documentNameChanged();
  void contentChanged();

 private:
  QCoro::Task<void> loadTask();

  QString m_name;
  QString m_content;
  bool m_loaded = false;
};
