#pragma once

#include <QString>
#include <QtGlobal>

// What a handshake parser makes of the bytes received so far. A message may arrive in pieces, so "not
// yet" is an ordinary answer; "malformed" carries what to tell the peer before the connection is closed.
enum class ParseStatus { NeedMore, Parsed, Malformed };

template <typename Value, typename Answer>
struct ParseResult {
  ParseStatus status = ParseStatus::NeedMore;
  qsizetype consumed = 0;  // Parsed: how many bytes the message took
  Value value{};           // Parsed
  Answer answer{};         // Malformed: the reply code or status to send
  QString reason;          // Malformed: for the log

  static ParseResult needMore() { return {}; }
  static ParseResult parsed(Value value, qsizetype consumed) {
    ParseResult r;
    r.status = ParseStatus::Parsed;
    r.value = std::move(value);
    r.consumed = consumed;
    return r;
  }
  static ParseResult malformed(Answer answer, QString reason) {
    ParseResult r;
    r.status = ParseStatus::Malformed;
    r.answer = answer;
    r.reason = std::move(reason);
    return r;
  }
  // The same verdict for another kind of value, for a parser that hands on a part's failure or shortage.
  template <typename Other>
  ParseResult<Other, Answer> as() const {
    ParseResult<Other, Answer> r;
    r.status = status;
    r.answer = answer;
    r.reason = reason;
    return r;
  }
};
