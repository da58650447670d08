#pragma once

#include <QString>
#include <functional>

// Two kinds of lines: console lines go to standard output in every build; debug-log lines only in debug
// builds. Neither may ever carry a token, password, key or saved-account list.
namespace Log {
void console(const QString &line);
void debug(const QString &line);

enum class Kind { Console, Debug };
// An observer that sees every line as it is written (debug lines in every build type), so tests can check
// what the user or a developer would read. Pass an empty function to stop observing.
using Sink = std::function<void(Kind kind, const QString &line)>;
void setSink(Sink sink);
}  // namespace Log
