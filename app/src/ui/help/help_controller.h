#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The handbook: category pills and the articles of the selected category. The first category is selected
// once the categories arrive; the articles of the newest request replace the shown ones (an answer for a
// category the user already left is dropped). Both come worded in the request's language, so a language
// switch asks for them again, keeping the selected category and showing the old words until then.
class HelpController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
  Q_PROPERTY(int selectedId READ selectedId NOTIFY changed)
  Q_PROPERTY(QVariantList articles READ articles NOTIFY changed)

 public:
  explicit HelpController(QObject *parent = nullptr);

  bool loading() const { return m_loading; }
  QVariantList categories() const { return m_categories; }
  int selectedIndex() const { return m_selectedIndex; }
  int selectedId() const { return m_selectedId; }
  QVariantList articles() const { return m_articles; }

  Q_INVOKABLE void start() { startTask(); }
  QCoro::Task<void> startTask();
  Q_INVOKABLE void select(int index);

 signals:
  void changed();

 private:
  QCoro::Task<void> loadArticles(int catId);

  bool m_started = false;
  quint64 m_categoriesRequest = 0;  // the newest request of each kind; older answers are dropped
  quint64 m_articlesRequest = 0;
  bool m_loading = true;
  QVariantList m_categories;
  int m_selectedIndex = 0;
  int m_selectedId = 0;
  QVariantList m_articles;
};
