/*
 * Each struct is an empty wrapper that attaches QML registration to an existing record type
 * through QML_FOREIGN. QML_VALUE_TYPE gives that type a name usable in QML property declarations,
 * and QML requires value type names to start with a lowercase letter. Adding a record to QML means
 * adding one more wrapper of the same three lines.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "records/api_list_type.h"
#include "records/app_config_content_type.h"
#include "records/check_node_type.h"
#include "records/config_type.h"
#include "records/country_type.h"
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
#include "records/ticket_num_type.h"
#include "records/traffic_stat_type.h"
#include "records/traffic_stat_type_list.h"
#include "records/user_info_type.h"
#include "records/version_type.h"
#include "utils/formatters.h"

// The service records as QML value types. The records themselves know nothing of QML; these declarations
// register them with the module, so screens read their fields directly (NodeProvider.checkNode.name).

struct ApiListTypeForeign {
  // Q_GADGET gives the wrapper the static meta-object that the registration macros need, without
  // making it a QObject; the wrapper carries no members of its own.
  Q_GADGET
  QML_FOREIGN(ApiListType)
  QML_VALUE_TYPE(apiListType)
};
struct AppConfigContentTypeForeign {
  Q_GADGET
  QML_FOREIGN(AppConfigContentType)
  QML_VALUE_TYPE(appConfigContentType)
};
struct CheckNodeTypeForeign {
  Q_GADGET
  QML_FOREIGN(CheckNodeType)
  QML_VALUE_TYPE(checkNodeType)
};
struct ConfigTypeForeign {
  Q_GADGET
  QML_FOREIGN(ConfigType)
  QML_VALUE_TYPE(configType)
};
struct CountryTypeForeign {
  Q_GADGET
  QML_FOREIGN(CountryType)
  QML_VALUE_TYPE(countryType)
};
struct IpInfoTypeForeign {
  Q_GADGET
  QML_FOREIGN(IpInfoType)
  QML_VALUE_TYPE(ipInfoType)
};
struct LoginTypeForeign {
  Q_GADGET
  QML_FOREIGN(LoginType)
  QML_VALUE_TYPE(loginType)
};
struct NodeGroupsListTypeForeign {
  Q_GADGET
  QML_FOREIGN(NodeGroupsListType)
  QML_VALUE_TYPE(nodeGroupsListType)
};
struct NodeGroupsListTypeListForeign {
  Q_GADGET
  QML_FOREIGN(NodeGroupsListTypeList)
  QML_VALUE_TYPE(nodeGroupsListTypeList)
};
struct NodeListTypeForeign {
  Q_GADGET
  QML_FOREIGN(NodeListType)
  QML_VALUE_TYPE(nodeListType)
};
struct NodeListTypeGroupsForeign {
  Q_GADGET
  QML_FOREIGN(NodeListTypeGroups)
  QML_VALUE_TYPE(nodeListTypeGroups)
};
struct NodeListTypeGroupsCountriesForeign {
  Q_GADGET
  QML_FOREIGN(NodeListTypeGroupsCountries)
  QML_VALUE_TYPE(nodeListTypeGroupsCountries)
};
// The name given to QML_VALUE_TYPE is the one QML code uses to declare a property of this record
// type. An example is `property nodeListTypeGroupsCountriesNodes node`.
struct NodeListTypeGroupsCountriesNodesForeign {
  Q_GADGET
  QML_FOREIGN(NodeListTypeGroupsCountriesNodes)
  QML_VALUE_TYPE(nodeListTypeGroupsCountriesNodes)
};
struct NodeSpeedMapTypeForeign {
  Q_GADGET
  QML_FOREIGN(NodeSpeedMapType)
  QML_VALUE_TYPE(nodeSpeedMapType)
};
struct PollEventTypeForeign {
  Q_GADGET
  QML_FOREIGN(PollEventType)
  QML_VALUE_TYPE(pollEventType)
};
struct TicketNumTypeForeign {
  Q_GADGET
  QML_FOREIGN(TicketNumType)
  QML_VALUE_TYPE(ticketNumType)
};
struct TrafficStatTypeForeign {
  Q_GADGET
  QML_FOREIGN(TrafficStatType)
  QML_VALUE_TYPE(trafficStatType)
};
struct TrafficStatTypeListForeign {
  Q_GADGET
  QML_FOREIGN(TrafficStatTypeList)
  QML_VALUE_TYPE(trafficStatTypeList)
};
struct UserInfoTypeForeign {
  Q_GADGET
  QML_FOREIGN(UserInfoType)
  QML_VALUE_TYPE(userInfoType)
};
struct VersionTypeForeign {
  Q_GADGET
  QML_FOREIGN(VersionType)
  QML_VALUE_TYPE(versionType)
};
// FormatBytesType comes from the formatters rather than the service records, but it is registered
// the same way so that the Formatters singleton's formatBytes can return it to QML as a structured
// value.
struct FormatBytesTypeForeign {
  Q_GADGET
  QML_FOREIGN(FormatBytesType)
  QML_VALUE_TYPE(formatBytesType)
};
