#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "records/record.h"

// A converter turns the envelope's "data" object into a record (each record's fromMap).
template <typename T>
using Converter = std::function<T(const QVariantMap &)>;

// The answer of endpoints whose data is ignored.
struct Empty {
  bool operator==(const Empty &) const { return true; }
};
inline Empty emptyConverter(const QVariantMap &) { return {}; }

// The response envelope {"code", "msg", "data"}. A failure is code 0, msg "" and the record read from an
// empty object.
template <typename T>
struct Model {
  int code = 0;
  QString msg;
  T data{};

  bool ok() const { return code == 200; }

  static Model read(const QVariantMap &answer, const Converter<T> &converter) {
    Model m;
    const QVariant code = answer.value(QStringLiteral("code"));
    if (Record::isNumber(code)) m.code = static_cast<int>(code.toLongLong());
    const QVariant msg = answer.value(QStringLiteral("msg"));
    if (msg.typeId() == QMetaType::QString) m.msg = msg.toString();
    const QVariant data = answer.value(QStringLiteral("data"));
    m.data = converter(data.typeId() == QMetaType::QVariantMap ? data.toMap() : QVariantMap());
    return m;
  }
};

// The paged payload {"total", "list"} used as the data of paged endpoints.
template <typename T>
struct PageModel {
  int total = 0;
  QList<T> list;

  static Converter<PageModel<T>> converter(Converter<T> item) {
    return [item](const QVariantMap &map) {
      PageModel<T> page;
      const QVariant total = map.value(QStringLiteral("total"));
      if (Record::isNumber(total)) page.total = static_cast<int>(total.toLongLong());
      const QVariant list = map.value(QStringLiteral("list"));
      if (list.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : list.toList()) {
          if (entry.typeId() == QMetaType::QVariantMap) page.list << item(entry.toMap());
        }
      }
      return page;
    };
  }
};

// The converter of a record type.
template <typename T>
Converter<T> recordConverter() {
  return [](const QVariantMap &map) { return Record::fromMap<T>(map); };
}
