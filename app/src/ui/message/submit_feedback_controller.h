#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <functional>

#include "api/model.h"
#include "records/upload_urls.h"

// The support conversation: a new ticket until the first message is accepted (ticket id -1), replies to that
// ticket afterwards. Pictures (at most five) are uploaded at the same time when a message is sent; the
// message carries those that arrived, in the order they finished. A send that the service refuses or that
// gets no answer gives the typed text and the chosen pictures back to the composer.
class SubmitFeedbackController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int ticketId READ ticketId NOTIFY changed)
  Q_PROPERTY(QVariantList history READ history NOTIFY changed)
  Q_PROPERTY(QStringList pictures READ pictures NOTIFY changed)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  // Grows every 30 s while the screen is open; relative times are bound to it.
  Q_PROPERTY(int tick READ tick NOTIFY tickChanged)

 public:
  static constexpr int kMaxPictures = 5;
  static constexpr int kPickQuality = 80;
  static constexpr int kRedrawMs = 30000;
  // A send without an answer after this long counts as timed out (the transport's own limit).
  static constexpr int kSendLimitMs = 5000;

  using Uploader = std::function<QCoro::Task<Model<UploadUrls>>(QByteArray bytes, QString fileName)>;

  explicit SubmitFeedbackController(QObject *parent = nullptr);

  int ticketId() const { return m_ticketId; }
  QVariantList history() const { return m_history; }
  QStringList pictures() const { return m_pictures; }
  bool sending() const { return m_sending; }
  int tick() const { return m_tick; }

  // The route's data: a map whose integer "id" names an existing ticket; anything else is a new ticket.
  Q_INVOKABLE void open(const QVariant &routeExtra);
  Q_INVOKABLE void loadDetails() { loadDetailsTask(); }
  QCoro::Task<void> loadDetailsTask();
  // Runs the system picker and applies the count rule to its answer.
  Q_INVOKABLE void pickPictures();
  // Appends `files` unless the total would pass five (then the toast, and nothing is added).
  Q_INVOKABLE bool addPictures(const QStringList &files);
  Q_INVOKABLE void removePicture(int index);
  // Enter sends only outside an input-method composition and with some non-blank text.
  Q_INVOKABLE static bool enterSends(const QString &text, bool composing);
  Q_INVOKABLE void send(const QString &text) { sendTask(text); }
  QCoro::Task<void> sendTask(QString text);

  // A message as the screen draws it: the record's fields plus "mine" (right side) and "showTime".
  Q_INVOKABLE static QVariantMap bubble(const QVariantMap &message);
  static int ticketIdFrom(const QVariant &routeExtra);

  // Uploads go to the service by default; tests pace them.
  static void setUploader(Uploader uploader);

 signals:
  void changed();
  void tickChanged();
  // The input is emptied when a send starts, and gets the text back when the send fails.
  void composerCleared();
  void composerRestored(const QString &text);
  void scrollToEndRequested();

 private:
  void setSending(bool sending);
  void restore(const QString &text, const QStringList &pictures);

  int m_ticketId = -1;
  QVariantList m_history;
  QStringList m_pictures;
  bool m_sending = false;
  int m_tick = 0;
  QTimer m_redraw;
};
