// The local service's multipart/form-data reader (picture and log uploads). The input is
// "<Content-Type header>\n<body>"; every part name found in the body is looked up. Properties: a part found
// carries the name asked for and its data lies inside the body.
#include "fuzz_support.h"
#include "multipart_form.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray in = fuzz::bytes(data, size);
  const qsizetype nl = in.indexOf('\n');
  if (nl < 0) return 0;
  const QByteArray contentType = in.left(nl);
  const QByteArray body = in.mid(nl + 1);

  QStringList names{QStringLiteral("file"), QStringLiteral("image"), QString()};
  for (qsizetype at = body.indexOf("name=\""); at >= 0 && names.size() < 16;
       at = body.indexOf("name=\"", at + 1)) {
    const qsizetype end = body.indexOf('"', at + 6);
    if (end > at) names << QString::fromUtf8(body.mid(at + 6, end - at - 6));
  }
  for (const QString &name : names) {
    const std::optional<MultipartPart> part = MultipartForm::findPart(contentType, body, name);
    if (!part) continue;
    FUZZ_CHECK(part->name == name);
    FUZZ_CHECK(part->data.size() <= body.size());
    FUZZ_CHECK(part->data.isEmpty() || body.contains(part->data));
  }
  return 0;
}
