#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The paging rules of DFScrollList: pages of 12, page 1 on a refresh, the next page when the user scrolls
// within 80 pixels of the end, nothing while a page loads or after the last one. The list's view asks for
// pages through fetchRequested and hands answers back through deliver().
class ScrollListPager : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int page READ page NOTIFY changed)
  Q_PROPERTY(int pageSize READ pageSize CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool ended READ ended NOTIFY changed)
  Q_PROPERTY(QVariantList items READ items NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(QJSValue extraParams READ extraParams WRITE setExtraParams NOTIFY extraParamsChanged)

 public:
  explicit ScrollListPager(QObject *parent = nullptr) : QObject(parent) {}

  int page() const { return m_page; }
  int pageSize() const { return 12; }
  bool loading() const { return m_loading; }
  bool ended() const { return m_ended; }
  QVariantList items() const { return m_items; }
  int count() const { return static_cast<int>(m_items.size()); }
  QJSValue extraParams() const { return m_extra; }
  // A different map (not an equal copy: the same object) reloads the list from page 1.
  void setExtraParams(const QJSValue &extra);

  // Page 1 on a refresh, else the page after the current one.
  Q_INVOKABLE void load(bool refresh);
  // A scroll event: loads the next page when near the end and nothing blocks it.
  Q_INVOKABLE void scrolled(qreal position, qreal maxExtent);
  // The answer to request `requestId`: `code` 200 applies `list` and `total`; anything else changes nothing.
  Q_INVOKABLE void deliver(int requestId, int code, const QVariantList &list, int total);
  // Ends the pager's interest in outstanding answers (the list left the screen).
  Q_INVOKABLE void detach() { m_detached = true; }

  static constexpr qreal kNearEnd = 80;

 signals:
  void changed();
  void extraParamsChanged();
  // Load `page` of `pageSize` with the list's extra parameters; answer with deliver(requestId, ...).
  void fetchRequested(int requestId, int page, int pageSize, const QJSValue &extra);

 private:
  int m_page = 1;
  bool m_loading = true;
  bool m_ended = false;
  bool m_detached = false;
  QVariantList m_items;
  QJSValue m_extra;
  int m_nextRequest = 1;
  // The newest request of each kind; an older answer arriving late must not overwrite a newer refresh.
  int m_refreshRequest = 0;
  struct Pending {
    int id;
    bool refresh;
  };
  QList<Pending> m_pending;
};
