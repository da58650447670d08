#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One part of a multipart/form-data body.
struct MultipartPart {
  QString name;
  QString fileName;
  QByteArray contentType;
  QByteArray data;
};

// Reads the parts of a multipart/form-data body; nothing when the body does not follow the format.
class MultipartForm {
 public:
  static std::optional<MultipartPart> findPart(const QByteArray &contentTypeHeader, const QByteArray &body,
                                               const QString &name);
};
