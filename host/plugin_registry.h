#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The host's registry of native plug-ins: each registers its side (a service it starts, a method channel it
// answers) under its own registrar name, once, in the order the host gives.
class PluginRegistry {
 public:
  virtual ~PluginRegistry() = default;
  virtual void registerPlugin(const QString &registrarName, const std::function<void()> &registration) {
    if (m_names.contains(registrarName)) return;
    m_names << registrarName;
    if (registration) registration();
  }
  QStringList registrarNames() const { return m_names; }

 private:
  QStringList m_names;
};
