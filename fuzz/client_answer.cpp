// The client's reading of a service answer: payload decipher, the {"code","msg","data"} envelope and every
// record's fromMap. The input is tried as the plain JSON body and as an enciphered body; every record type
// and the paged form read the same envelope. Properties: a record read from anything writes JSON that reads
// back to the same record, and any text survives encrypt then decrypt.
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include "api/encrypt_module.h"
#include "api/model.h"
#include "fuzz_support.h"
#include "records/api_list_type.h"
#include "records/app_config_content_type.h"
#include "records/check_node_type.h"
#include "records/config_type.h"
#include "records/country_type.h"
#include "records/ip_check_url_type.h"
#include "records/ip_info_type.h"
#include "records/login_type.h"
#include "records/node_groups_list_type.h"
#include "records/node_groups_list_type_list.h"
#include "records/node_list_type.h"
#include "records/node_list_type_groups.h"
#include "records/node_list_type_groups_countries.h"
#include "records/node_list_type_groups_countries_nodes.h"
#include "records/node_speed_map_type.h"
#include "records/poll_event_type.h"
#include "records/register.h"
#include "records/ticket_num_type.h"
#include "records/traffic_stat_type.h"
#include "records/traffic_stat_type_list.h"
#include "records/user_info_type.h"
#include "records/uuid.h"
#include "records/version_type.h"

namespace {

// The answer as the transport decodes it: strict UTF-8, "{}" for nothing, deciphered when the service says
// so, then one JSON object.
bool decode(const QByteArray &body, bool enciphered, QVariantMap *answer) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(body);
  if (utf8.hasError()) return false;
  if (text.isEmpty()) text = QStringLiteral("{}");
  if (enciphered) text = EncryptModule::decrypt(text);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  *answer = doc.object().toVariantMap();
  return true;
}

template <typename T>
void readAs(const QVariantMap &answer, bool checkRoundTrip) {
  const Model<T> model = Model<T>::read(answer, recordConverter<T>());
  (void)model.ok();
  const Model<PageModel<T>> page =
      Model<PageModel<T>>::read(answer, PageModel<T>::converter(recordConverter<T>()));
  (void)page.data.list.size();
  if (!checkRoundTrip) return;
  // What a record writes, it reads back unchanged (the saved session and caches depend on it).
  const QString json = model.data.toOriginalJson();
  const T again = T::fromMap(Record::parseObject(json));
  FUZZ_CHECK(again == model.data);
  (void)model.data.toString();
  (void)model.data.toMap();
}

// Every record reads the answer; the one picked by `pick` also writes it back and reads it again (all of
// them for each answer would make a slow target).
template <typename... T>
void readAll(const QVariantMap &answer, size_t pick) {
  size_t index = 0;
  (readAs<T>(answer, index++ == pick % sizeof...(T)), ...);
}

void readEveryRecord(const QVariantMap &answer, size_t pick) {
  readAll<ApiListType, AppConfigContentType, CheckNodeType, ConfigType, CountryType, IpCheckUrlType,
          IpInfoType, LoginType, NodeGroupsListType, NodeGroupsListTypeList, NodeListType, NodeListTypeGroups,
          NodeListTypeGroupsCountries, NodeListTypeGroupsCountriesNodes, NodeSpeedMapType, PollEventType,
          Register, TicketNumType, TrafficStatType, TrafficStatTypeList, UserInfoType, UUID, VersionType>(
      answer, pick);
  const Model<Empty> empty = Model<Empty>::read(answer, emptyConverter);
  (void)empty.ok();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::quietQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray body = fuzz::bytes(data, size);

  QVariantMap answer;
  const size_t pick = qHash(body);
  if (decode(body, false, &answer)) readEveryRecord(answer, pick);
  answer.clear();
  if (decode(body, true, &answer)) readEveryRecord(answer, pick);

  // The payload cipher: any text comes back from its cipher text, and deciphering garbage is harmless.
  const QString text = QString::fromUtf8(body);
  FUZZ_CHECK(EncryptModule::decrypt(EncryptModule::encrypt(text)) == text);
  (void)EncryptModule::decrypt(QString::fromLatin1(body));
  return 0;
}
