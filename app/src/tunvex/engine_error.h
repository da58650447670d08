#pragma once

#include <QString>
#include <stdexcept>

// An engine start or stop that could not be carried out (configuration not written, unusable control answer).
// The connection controller shows its text.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const QString &message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};
