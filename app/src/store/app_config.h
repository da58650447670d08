#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>

#include "records/config_type.h"

// `appConfig`: the last application configuration the service sent; absent (loaded false) until the first
// successful load, replaced by every later one.
class AppConfig : public QObject {
  Q_OBJECT
  Q_PROPERTY(ConfigType config READ config NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

 public:
  static AppConfig *instance();

  ConfigType config() const { return m_config; }
  bool loaded() const { return m_loaded; }
  void set(const ConfigType &config);
  void clear();

 signals:
  void changed();

 private:
  explicit AppConfig(QObject *parent = nullptr) : QObject(parent) {}
  ConfigType m_config;
  bool m_loaded = false;
};

// Fetches the application configuration; a successful answer replaces `appConfig`.
QCoro::Task<void> getConfig();
