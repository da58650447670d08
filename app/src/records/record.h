#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// Records read from the service are Q_GADGETs whose Q_PROPERTYs, in declaration order, are the fields.
// One generic codec serves them all, so a record is declared once as data:
//
//   struct IpInfoType {
//     Q_GADGET
//   //     Q_PROPERTY(QString country MEMBER country)
//     Q_PROPERTY(QString ip MEMBER ip)
//    public:
//     QString country;
//     QString ip;
//     BREVANE_RECORD_METHODS(IpInfoType)
//   };
//   BREVANE_RECORD(IpInfoType)   // in one .cpp: registers the record and the list of it
//
// The service key of a field is its name in snake_case (ipCheckUrl -> ip_check_url); a record whose
// service keys differ names them in Q_CLASSINFO("serviceKeys", "field=key;other=key2").
// Defaults are the member initialisers: fromMap keeps them for a missing key, a JSON null, or a value of
// another type than the field's.
namespace Record {

using ListReader = std::function<QVariant(const QVariant &)>;
using ListWriter = std::function<QVariantList(const QVariant &, bool original)>;

// Registers QList<T> of a record type, so lists of records inside records are read and written.
void registerList(int listTypeId, int itemTypeId, ListReader reader, ListWriter writer);

void fromMapInto(const QMetaObject &mo, void *gadget, const QVariantMap &map);
QVariantMap toMapFrom(const QMetaObject &mo, const void *gadget, bool original);
QString toJsonFrom(const QMetaObject &mo, const void *gadget, bool original);
QString toStringFrom(const QMetaObject &mo, const void *gadget);
QString serviceKey(const QMetaObject &mo, const char *fieldName);
// Reads a JSON text into a map; anything but an object gives an empty map.
QVariantMap parseObject(const QString &json);
// True for a JSON number (of any width), false for text, booleans and null.
bool isNumber(const QVariant &v);

template <typename T>
T fromMap(const QVariantMap &map) {
  T value{};
  fromMapInto(T::staticMetaObject, &value, map);
  return value;
}

template <typename T>
QList<T> listFromVariant(const QVariant &v) {
  QList<T> out;
  for (const QVariant &item : v.toList()) {
    if (item.typeId() == QMetaType::QVariantMap) out << fromMap<T>(item.toMap());
  }
  return out;
}

template <typename T>
QVariantMap toMap(const T &value) {
  return toMapFrom(T::staticMetaObject, &value, false);
}
template <typename T>
QVariantMap toOriginalMap(const T &value) {
  return toMapFrom(T::staticMetaObject, &value, true);
}
template <typename T>
QString toJson(const T &value) {
  return toJsonFrom(T::staticMetaObject, &value, false);
}
template <typename T>
QString toOriginalJson(const T &value) {
  return toJsonFrom(T::staticMetaObject, &value, true);
}
template <typename T>
QString toString(const T &value) {
  return toStringFrom(T::staticMetaObject, &value);
}

template <typename T>
bool registerRecord() {
  registerList(
      QMetaType::fromType<QList<T>>().id(), QMetaType::fromType<T>().id(),
      [](const QVariant &v) { return QVariant::fromValue(listFromVariant<T>(v)); },
      [](const QVariant &v, bool original) {
        QVariantList out;
        for (const T &item : v.value<QList<T>>()) out << toMapFrom(T::staticMetaObject, &item, original);
        return out;
      });
  return true;
}

}  // namespace Record

// Member functions every record offers, for callers and for QML.
#define BREVANE_RECORD_METHODS(T)                                                              \
  static T fromMap(const QVariantMap &map) { return Record::fromMap<T>(map); }                 \
  Q_INVOKABLE QVariantMap toMap() const { return Record::toMap(*this); }                       \
  Q_INVOKABLE QVariantMap toOriginalMap() const { return Record::toOriginalMap(*this); }       \
  Q_INVOKABLE QString toJson() const { return Record::toJson(*this); }                         \
  Q_INVOKABLE QString toOriginalJson() const { return Record::toOriginalJson(*this); }         \
  Q_INVOKABLE QString toString() const { return Record::toString(*this); }                     \
  bool operator==(const T &other) const { return toOriginalJson() == other.toOriginalJson(); } \
  bool operator!=(const T &other) const { return !(*this == other); }

// Registers a record type and the list of it; put once in the record's .cpp.
#define BREVANE_RECORD(T) static const bool brevane_record_registered_##T = Record::registerRecord<T>();
