/*
 * Finds one named part in a multipart/form-data body. It takes the boundary from the Content-Type
 * header, then walks the body from one delimiter to the next. It parses each part's header lines
 * for its name, file name and content type, and returns the first part whose name matches. A
 * missing boundary, an unterminated part or the closing delimiter all end the search with nothing.
 */
#include "multipart_form.h"

#include <QList>

namespace {

QByteArray boundaryOf(const QByteArray &contentType) {
  // Any other media type yields no boundary, and findPart then returns nothing.
  if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) return {};
  for (QByteArray param : contentType.split(';')) {
    param = param.trimmed();
    if (param.toLower().startsWith("boundary=")) {
      QByteArray b = param.mid(9).trimmed();
      if (b.size() >= 2 && b.startsWith('"') && b.endsWith('"')) b = b.mid(1, b.size() - 2);
      // A boundary longer than 200 bytes is treated as absent.
      return b.size() <= 200 ? b : QByteArray();
    }
  }
  return {};
}

// For `form-data; name="file"; filename="a.png"` and key "name", the result is file. The test is a
// prefix test on "name=", and "filename=" does not begin with it, so the two keys do not collide.
QByteArray dispositionParam(const QByteArray &disposition, const QByteArray &key) {
  for (QByteArray param : disposition.split(';')) {
    param = param.trimmed();
    if (param.toLower().startsWith(key + "=")) {
      QByteArray v = param.mid(key.size() + 1).trimmed();
      if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
      return v;
    }
  }
  return {};
}

}  // namespace

std::optional<MultipartPart> MultipartForm::findPart(const QByteArray &contentTypeHeader,
                                                     const QByteArray &body, const QString &name) {
  const QByteArray boundary = boundaryOf(contentTypeHeader);
  if (boundary.isEmpty()) return std::nullopt;
  const QByteArray delimiter = "--" + boundary;
  qsizetype pos = body.indexOf(delimiter);
  while (pos >= 0) {
    qsizetype start = pos + delimiter.size();
    // Two dashes after a delimiter mark the closing delimiter: no part follows.
    if (body.mid(start, 2) == "--") return std::nullopt;  // closing delimiter
    if (body.mid(start, 2) == "\r\n") start += 2;
    const qsizetype headerEnd = body.indexOf("\r\n\r\n", start);
    if (headerEnd < 0) return std::nullopt;
    // A part's data ends at the CRLF before the next delimiter, so that CRLF is not part of the
    // data.
    const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
    if (next < 0) return std::nullopt;
    MultipartPart part;
    // The header block is split on LF and each line is trimmed, which removes the trailing CR.
    for (const QByteArray &line : body.mid(start, headerEnd - start).split('\n')) {
      const QByteArray l = line.trimmed();
      const qsizetype colon = l.indexOf(':');
      if (colon < 0) continue;
      const QByteArray key = l.left(colon).trimmed().toLower();
      const QByteArray value = l.mid(colon + 1).trimmed();
      if (key == "content-disposition") {
        part.name = QString::fromUtf8(dispositionParam(value, "name"));
        part.fileName = QString::fromUtf8(dispositionParam(value, "filename"));
      } else if (key == "content-type") {
        part.contentType = value;
      }
    }
    if (part.name == name) {
      part.data = body.mid(headerEnd + 4, next - (headerEnd + 4));
      return part;
    }
    // Skips the CRLF so that pos points at the next delimiter itself.
    pos = next + 2;
  }
  return std::nullopt;
}
