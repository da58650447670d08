#include "ui/components/scroll_list_pager.h"

void ScrollListPager::setExtraParams(const QJSValue &extra) {
  if (extra.strictlyEquals(m_extra)) return;
  const bool first = m_extra.isUndefined() && m_nextRequest == 1;
  m_extra = extra;
  emit extraParamsChanged();
  // The first value arrives while the list is created; the list's own start loads it.
  if (!first) load(true);
}

void ScrollListPager::load(bool refresh) {
  const int id = m_nextRequest++;
  if (refresh) m_refreshRequest = id;
  m_pending.append({id, refresh});
  emit fetchRequested(id, refresh ? 1 : m_page + 1, pageSize(), m_extra);
}

void ScrollListPager::scrolled(qreal position, qreal maxExtent) {
  if (position < maxExtent - kNearEnd || m_loading || m_ended) return;
  m_loading = true;
  emit changed();
  load(false);
}

void ScrollListPager::deliver(int requestId, int code, const QVariantList &list, int total) {
  auto it = std::find_if(m_pending.begin(), m_pending.end(),
                         [requestId](const Pending &p) { return p.id == requestId; });
  if (it == m_pending.end()) return;
  const Pending request = *it;
  m_pending.erase(it);
  if (m_detached || code != 200) return;
  // A page asked for before the newest refresh belongs to a list that is no longer shown.
  if (requestId < m_refreshRequest) return;
  if (request.refresh) {
    m_page = 1;
    m_items = list;
  } else {
    m_items.append(list);
    m_page += 1;
  }
  if (m_items.size() >= total) m_ended = true;
  m_loading = false;
  emit changed();
}
