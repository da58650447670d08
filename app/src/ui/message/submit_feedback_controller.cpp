/*
 * Drives the support conversation. `open` reads the ticket id from the route and loads its
 * history. The picture methods keep at most five paths. `sendTask` uploads them all at once, posts
 * either a new ticket or a reply, appends the accepted message locally and then reloads the
 * history. The uploads of one send fill a shared `UploadBatch`. `m_sending` blocks a second send
 * while one runs, and `restore` hands text and pictures back on failure. A 30 s timer raises
 * `tick`.
 */
#include "ui/message/submit_feedback_controller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJSValue>
#include <QPointer>
#include <memory>
#include <vector>

#include "api/feedback/feedback_api.h"
#include "platform/image_picker.h"
#include "records/send_ticket_res.h"
#include "store/user_info_provider.h"
#include "utils/ui_port.h"

namespace {
SubmitFeedbackController::Uploader &uploader() {
  // A function-local static: every controller shares this one uploader, and `setUploader` replaces
  // it for all of them.
  static SubmitFeedbackController::Uploader upload = [](QByteArray bytes, QString name) {
    return FeedbackApi::uploadFile(bytes, name);
  };
  return upload;
}

// What the uploads of one message collected, in the order they finished.
struct UploadBatch {
  QVariantList attachments;  // service keys: {"file_name", "url"}
  int failed = 0;
};

// Every upload of one send writes into the same batch. `failed` counts unreadable files as well as
// refused or URL-less answers.
QCoro::Task<void> uploadOne(std::shared_ptr<UploadBatch> batch, QString path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ++batch->failed;
    co_return;
  }
  const QByteArray bytes = file.readAll();
  // The name is the text after the last '/': "/tmp/a/b.png" gives "b.png", and a path without '/'
  // is used whole.
  const QString name = path.section(QLatin1Char('/'), -1);
  const Model<UploadUrls> answer = co_await uploader()(bytes, name);
  // Only the first returned URL is kept.
  if (answer.ok() && !answer.data.urls.isEmpty())
    batch->attachments << QVariantMap{{QStringLiteral("file_name"), name},
                                      {QStringLiteral("url"), answer.data.urls.first()}};
  else
    ++batch->failed;
}
}  // namespace

SubmitFeedbackController::SubmitFeedbackController(QObject *parent) : QObject(parent) {
  m_redraw.setInterval(kRedrawMs);
  // The timer runs only once `open` has started it.
  connect(&m_redraw, &QTimer::timeout, this, [this] {
    ++m_tick;
    emit tickChanged();
  });
}

void SubmitFeedbackController::setUploader(Uploader upload) { uploader() = std::move(upload); }

namespace {
// Route data handed over from QML arrives as a script value; from C++ as a variant map.
QVariant plain(const QVariant &value) {
  // Converting the script value turns a JS object into a `QVariantMap`, so the type checks below
  // work for both callers.
  if (value.metaType() == QMetaType::fromType<QJSValue>()) return value.value<QJSValue>().toVariant();
  return value;
}
}  // namespace

int SubmitFeedbackController::ticketIdFrom(const QVariant &routeExtra) {
  const QVariant extra = plain(routeExtra);
  // Anything but a map gives -1, the same value a new ticket uses.
  if (extra.typeId() != QMetaType::QVariantMap) return -1;
  return SendTicketRes::fromMap(extra.toMap()).id;
}

void SubmitFeedbackController::open(const QVariant &routeExtra) {
  m_redraw.start();
  const QVariant value = plain(routeExtra);
  // Without an "id" key, the ticket id stays as it is (-1 for a fresh controller) and no history
  // is loaded. The redraw timer runs either way.
  if (value.typeId() != QMetaType::QVariantMap || !value.toMap().contains(QStringLiteral("id"))) return;
  m_ticketId = ticketIdFrom(value);
  emit changed();
  loadDetails();
}

QVariantMap SubmitFeedbackController::bubble(const QVariantMap &message) {
  QVariantMap out = message;
  const int from = message.value(QStringLiteral("from")).toInt();
  // A "from" of 1 is drawn on the right; 2 shows its time; any other value gets neither.
  out.insert(QStringLiteral("mine"), from == 1);
  out.insert(QStringLiteral("showTime"), from == 2);
  return out;
}

QCoro::Task<void> SubmitFeedbackController::loadDetailsTask() {
  QPointer<SubmitFeedbackController> self(this);
  const Model<TicketDetailsType> answer = co_await FeedbackApi::getTicketDetails(m_ticketId);
  // A failed answer keeps the history already shown.
  if (!self || !answer.ok()) co_return;
  QVariantList history;
  for (const TicketDetailsTypeHistory &m : answer.data.history) history << bubble(m.toMap());
  m_history = history;
  emit changed();
  emit scrollToEndRequested();
}

void SubmitFeedbackController::pickPictures() {
  const QStringList chosen = ImagePicker::pickMultiImage(kPickQuality, kMaxPictures);
  if (chosen.isEmpty()) return;
  addPictures(chosen);
}

bool SubmitFeedbackController::addPictures(const QStringList &files) {
  // The rule applies to the total: with 3 chosen, adding 3 is refused outright and nothing is
  // added, while adding 2 reaches exactly 5.
  if (m_pictures.size() + files.size() > kMaxPictures) {
    UiPort::instance()->toast(tr("最多选择五张照片"));
    return false;
  }
  m_pictures << files;
  emit changed();
  return true;
}

void SubmitFeedbackController::removePicture(int index) {
  if (index < 0 || index >= m_pictures.size()) return;
  m_pictures.removeAt(index);
  emit changed();
}

bool SubmitFeedbackController::enterSends(const QString &text, bool composing) {
  return !composing && !text.trimmed().isEmpty();
}

void SubmitFeedbackController::setSending(bool sending) {
  if (m_sending == sending) return;
  m_sending = sending;
  emit changed();
}

void SubmitFeedbackController::restore(const QString &text, const QStringList &pictures) {
  // Pictures chosen while the send was under way stay, after the returned ones, within the limit of five.
  m_pictures = (pictures + m_pictures).mid(0, kMaxPictures);
  emit changed();
  emit composerRestored(text);
}

QCoro::Task<void> SubmitFeedbackController::sendTask(QString text) {
  // The text is not trimmed here, so whitespace alone with no pictures still passes this check.
  if (text.isEmpty() && m_pictures.isEmpty()) co_return;
  if (m_sending) co_return;
  const QString kept = text;
  // Snapshots taken before the composer is cleared; `chosen` is what gets uploaded and what
  // `restore` hands back.
  const QStringList chosen = m_pictures;
  emit composerCleared();
  setSending(true);
  QPointer<SubmitFeedbackController> self(this);

  auto batch = std::make_shared<UploadBatch>();
  std::vector<QCoro::Task<void>> uploads;
  // Every upload task is created before any is awaited, so the uploads run at the same time;
  // awaiting them one by one only waits until all have finished.
  for (const QString &path : chosen) uploads.push_back(uploadOne(batch, path));
  for (auto &upload : uploads) co_await upload;
  if (!self) co_return;
  m_pictures.clear();
  emit changed();

  // Every picture failed and there is no text: nothing would reach support.
  if (kept.trimmed().isEmpty() && batch->attachments.isEmpty() && !chosen.isEmpty()) {
    UiPort::instance()->toast(tr("图片上传失败，请重试"));
    restore(kept, chosen);
    setSending(false);
    co_return;
  }

  // The clock measures only the post, so the timeout test below ignores the upload time.
  QElapsedTimer clock;
  clock.start();
  int code = 0;
  QString msg;
  int newId = 0;
  // A ticket id of 0 or less means no ticket yet, so the first message opens one under the user's
  // email; after that, messages are replies.
  if (m_ticketId <= 0) {
    const QString email = UserInfoProvider::instance()->userInfo().email;
    const Model<SendTicketRes> answer = co_await FeedbackApi::postMessage(email, kept, batch->attachments);
    code = answer.code;
    msg = answer.msg;
    newId = answer.data.id;
  } else {
    const Model<Empty> answer = co_await FeedbackApi::postTicketReply(m_ticketId, kept, batch->attachments);
    code = answer.code;
    msg = answer.msg;
  }
  if (!self) co_return;

  if (code == 200) {
    QVariantList attachment;
    for (const QVariant &a : std::as_const(batch->attachments)) {
      const QVariantMap m = a.toMap();
      // The service key "file_name" becomes "fileName" in the local bubble.
      attachment << QVariantMap{{QStringLiteral("fileName"), m.value(QStringLiteral("file_name"))},
                                {QStringLiteral("url"), m.value(QStringLiteral("url"))}};
    }
    QVariantMap message{{QStringLiteral("attachment"), attachment},
                        {QStringLiteral("content"), kept.trimmed()},
                        {QStringLiteral("createTime"), QString()},
                        {QStringLiteral("from"), 1}};
    // The first accepted message creates the ticket: the history becomes that one bubble, and
    // later sends reply to `newId`.
    if (m_ticketId <= 0) {
      m_ticketId = newId;
      message.insert(QStringLiteral("id"), newId);
      m_history = {bubble(message)};
    } else {
      message.insert(QStringLiteral("id"), m_ticketId);
      m_history << bubble(message);
    }
    emit changed();
    emit scrollToEndRequested();
    if (batch->failed > 0)
      UiPort::instance()->toast(tr("%1 张图片上传失败，消息已发送，未包含这些图片").arg(batch->failed));
    // Sending ends before the reload, so the composer is free while the history refresh replaces
    // the local bubble with the service's records.
    setSending(false);
    co_await loadDetailsTask();
    co_return;
  }

  // The service's own message wins. Otherwise, a failure after at least 4750 ms (`kSendLimitMs`
  // minus 250) counts as a timeout: an empty message after 4.9 s shows "请求超时".
  if (!msg.isEmpty())
    UiPort::instance()->toast(msg);
  else if (clock.elapsed() >= kSendLimitMs - 250)
    UiPort::instance()->toast(QStringLiteral("请求超时"));
  else
    UiPort::instance()->toast(tr("发送失败，请检查网络后重试"));
  restore(kept, chosen);
  setSending(false);
}
