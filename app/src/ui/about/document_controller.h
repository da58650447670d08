#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <qcoro/qcorotask.h>

// A document kept by the service, fetched by name when its dialog opens; empty until it arrives and when the
// request fails.
class DocumentController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString content READ content NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

 public:
  explicit DocumentController(QObject *parent = nullptr) : QObject(parent) {}
  QString content() const { return m_content; }
  bool loading() const { return m_loading; }

  Q_INVOKABLE void load(const QString &name) { loadTask(name); }
  QCoro::Task<void> loadTask(QString name);

 signals:
  void changed();

 private:
  QString m_content;
  bool m_loading = true;
};
