#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The filter bar's state: the chosen node type and group, and the group tabs ("all", id 0, first, then the
// service's groups). A pick that changes something is reported with picked(type, group).
class FilterNodeListController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int type READ type NOTIFY changed)
  Q_PROPERTY(int group READ group NOTIFY changed)
  // [{id, name}]; the "all" entry has id 0 and an empty name (the bar words it).
  Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY groupsChanged)

 public:
  explicit FilterNodeListController(QObject *parent = nullptr);

  int type() const { return m_type; }
  int group() const { return m_group; }
  QVariantList groups() const { return m_groups; }
  bool loading() const { return m_loading; }

  // Asks the service for the group tabs; a failed answer leaves only "all". Asked again after a language
  // switch, once loaded.
  Q_INVOKABLE void load();
  QCoro::Task<void> loadGroups();
  Q_INVOKABLE void pickType(int type);
  Q_INVOKABLE void pickGroup(int group);

 signals:
  void changed();
  // Only the group tabs; a pick must not rebuild them.
  void groupsChanged();
  void picked(int type, int group);

 private:
  int m_type = 0;
  int m_group = 0;
  bool m_loading = false;
  bool m_loadedOnce = false;
  // The latest request; an older answer (in the language before a switch) is dropped.
  int m_request = 0;
  QVariantList m_groups;
};
