#pragma once

#include <QString>

// Two kinds of lines: console lines go to standard output in every build; debug-log lines only in debug
// builds. Neither may ever carry a token, password, key or saved-account list.
namespace Log {
void console(const QString &line);
void debug(const QString &line);
}  // namespace Log
