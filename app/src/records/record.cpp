/*
 * Converts Q_GADGET records to and from maps and JSON by walking each gadget's own
 * meta-properties. Reading goes fromMapInto, then coerce, which keeps a value only when its
 * JSON-derived type fits the field and recurses into nested gadgets and registered list types.
 * Writing goes toMapFrom or toJsonFrom, then exportValue, which reverses those shape changes. Each
 * key comes from serviceKey: a pair in the gadget's "serviceKeys" class info, or else the
 * snake_case field name. A list type must be passed to registerList before records holding it are
 * read or written, because the codec table is looked up by type id.
 */
#include "records/record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaProperty>

namespace Record {
namespace {

// The reader and writer for one registered list type, stored with its item's type id.
struct ListCodec {
  int itemTypeId = 0;
  ListReader reader;
  ListWriter writer;
};

QHash<int, ListCodec> &listCodecs() {
  // A function-local static, so the table exists before any registerList call, whatever the static
  // initialisation order.
  static QHash<int, ListCodec> codecs;
  return codecs;
}

}  // namespace

// Only these six type ids count, so a numeric string such as "5" is not a number here.
bool isNumber(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

namespace {

// Each capital becomes an underscore plus its lower case, so maxDeviceNum gives max_device_num and
// a leading capital gives a leading underscore: "Id" gives "_id".
QString snakeCase(const QString &name) {
  QString out;
  for (const QChar c : name) {
    if (c.isUpper()) {
      out += QLatin1Char('_');
      out += c.toLower();
    } else {
      out += c;
    }
  }
  return out;
}

// Converts a JSON-derived value to the field's type; an invalid QVariant means "keep the default".
QVariant coerce(const QVariant &v, const QMetaType &type) {
  // A missing key or a JSON null yields an invalid QVariant, so the field keeps its current value.
  if (!v.isValid() || v.isNull()) return {};
  switch (type.id()) {
    case QMetaType::QString:
      return v.typeId() == QMetaType::QString ? v : QVariant();
    case QMetaType::Bool:
      return v.typeId() == QMetaType::Bool ? v : QVariant();
    case QMetaType::Int:
      // Any numeric type is accepted and narrowed to int through toLongLong.
      return isNumber(v) ? QVariant(static_cast<int>(v.toLongLong())) : QVariant();
    case QMetaType::LongLong:
      return isNumber(v) ? QVariant(v.toLongLong()) : QVariant();
    case QMetaType::Double:
      return isNumber(v) ? QVariant(v.toDouble()) : QVariant();
    // The value must be a JSON array, and items that are not strings are dropped: ["a", 1, "b"]
    // gives ["a", "b"].
    case QMetaType::QStringList: {
      if (v.typeId() != QMetaType::QVariantList) return {};
      QStringList out;
      for (const QVariant &item : v.toList()) {
        if (item.typeId() == QMetaType::QString) out << item.toString();
      }
      return out;
    }
    case QMetaType::QVariantMap:
      return v.typeId() == QMetaType::QVariantMap ? v : QVariant();
    case QMetaType::QVariantList:
      return v.typeId() == QMetaType::QVariantList ? v : QVariant();
    case QMetaType::QVariant:
      return v;
    default:
      break;
  }
  if (type == QMetaType::fromType<QList<int>>()) {
    if (v.typeId() != QMetaType::QVariantList) return {};
    QList<int> out;
    for (const QVariant &item : v.toList()) {
      if (isNumber(item)) out << static_cast<int>(item.toLongLong());
    }
    return QVariant::fromValue(out);
  }
  // A nested record is default-constructed from its type and filled recursively, so its missing
  // keys keep their defaults.
  if (const QMetaObject *mo = type.metaObject(); mo && (type.flags() & QMetaType::IsGadget)) {
    if (v.typeId() != QMetaType::QVariantMap) return {};
    QVariant value(type);
    fromMapInto(*mo, value.data(), v.toMap());
    return value;
  }
  // Lists of records go through the reader that registerList stored for this type id.
  const auto codec = listCodecs().constFind(type.id());
  if (codec != listCodecs().constEnd()) {
    if (v.typeId() != QMetaType::QVariantList) return {};
    return codec->reader(v);
  }
  return {};
}

// Reverses coerce's shape changes: gadgets become maps, QList<int> becomes a QVariantList, and
// registered lists go through their writer. Any other value is returned unchanged.
QVariant exportValue(const QVariant &v, bool original) {
  const QMetaType type = v.metaType();
  if (const QMetaObject *mo = type.metaObject(); mo && (type.flags() & QMetaType::IsGadget)) {
    return toMapFrom(*mo, v.constData(), original);
  }
  if (type == QMetaType::fromType<QList<int>>()) {
    QVariantList out;
    for (int n : v.value<QList<int>>()) out << n;
    return out;
  }
  const auto codec = listCodecs().constFind(type.id());
  if (codec != listCodecs().constEnd()) return codec->writer(v, original);
  return v;
}

QJsonValue jsonValue(const QVariant &v) { return QJsonValue::fromVariant(v); }

QString jsonText(const QVariant &v) {
  // Nested maps keep Qt's key order; only the record's own fields follow declaration order.
  const QJsonValue jv = jsonValue(v);
  if (jv.isObject()) return QString::fromUtf8(QJsonDocument(jv.toObject()).toJson(QJsonDocument::Compact));
  if (jv.isArray()) return QString::fromUtf8(QJsonDocument(jv.toArray()).toJson(QJsonDocument::Compact));
  // A scalar: wrap in an array and strip the brackets to reuse Qt's escaping.
  const QString wrapped = QString::fromUtf8(QJsonDocument(QJsonArray{jv}).toJson(QJsonDocument::Compact));
  // For a string "ab" the wrapped text is ["ab"], and cutting one character from each end leaves
  // "ab" with its quotes.
  return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

void registerList(int listTypeId, int itemTypeId, ListReader reader, ListWriter writer) {
  // A second registration for the same list type id replaces the first.
  listCodecs().insert(listTypeId, ListCodec{itemTypeId, std::move(reader), std::move(writer)});
}

QString serviceKey(const QMetaObject &mo, const char *fieldName) {
  const QString field = QString::fromLatin1(fieldName);
  const int info = mo.indexOfClassInfo("serviceKeys");
  if (info >= 0) {
    const QString table = QString::fromUtf8(mo.classInfo(info).value());
    // The class info holds "field=key" pairs separated by semicolons; the first pair naming the
    // field wins. A pair with no name before "=" is skipped.
    for (const QString &pair : table.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const qsizetype eq = pair.indexOf(QLatin1Char('='));
      if (eq > 0 && pair.left(eq).trimmed() == field) return pair.mid(eq + 1).trimmed();
    }
  }
  return snakeCase(field);
}

void fromMapInto(const QMetaObject &mo, void *gadget, const QVariantMap &map) {
  // Starting at propertyOffset covers only this gadget's own properties.
  for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
    const QMetaProperty prop = mo.property(i);
    const QVariant value = coerce(map.value(serviceKey(mo, prop.name())), prop.metaType());
    if (value.isValid()) prop.writeOnGadget(gadget, value);
  }
}

QVariantMap toMapFrom(const QMetaObject &mo, const void *gadget, bool original) {
  QVariantMap out;
  for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
    const QMetaProperty prop = mo.property(i);
    // Setting original picks the service's keys; otherwise the C++ field names are used.
    const QString key = original ? serviceKey(mo, prop.name()) : QString::fromLatin1(prop.name());
    out.insert(key, exportValue(prop.readOnGadget(gadget), original));
  }
  return out;
}

QString toJsonFrom(const QMetaObject &mo, const void *gadget, bool original) {
  QStringList parts;
  for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
    const QMetaProperty prop = mo.property(i);
    const QString key = original ? serviceKey(mo, prop.name()) : QString::fromLatin1(prop.name());
    const QVariant raw = prop.readOnGadget(gadget);
    const QMetaType type = raw.metaType();
    QString value;
    // The object text is built by hand so fields stay in declaration order. Nested gadgets recurse
    // for the same reason instead of going through a map.
    if (const QMetaObject *sub = type.metaObject(); sub && (type.flags() & QMetaType::IsGadget)) {
      value = toJsonFrom(*sub, raw.constData(), original);
    } else {
      value = jsonText(exportValue(raw, original));
    }
    parts << jsonText(key) + QLatin1Char(':') + value;
  }
  return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString toStringFrom(const QMetaObject &mo, const void *gadget) {
  QStringList parts;
  for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
    const QMetaProperty prop = mo.property(i);
    const QVariant v = exportValue(prop.readOnGadget(gadget), false);
    // Strings, booleans and numbers appear bare, and everything else as JSON, e.g. {name: x, id:
    // 3, list: ["a"]}.
    const QString text = (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool || isNumber(v))
                             ? v.toString()
                             : jsonText(v);
    parts << QString::fromLatin1(prop.name()) + QStringLiteral(": ") + text;
  }
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QVariantMap parseObject(const QString &json) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
  // Invalid JSON, or a top level that is not an object such as [1], gives an empty map.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
  return doc.object().toVariantMap();
}

}  // namespace Record
