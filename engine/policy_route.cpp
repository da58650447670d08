/*
 * Adds and removes, over rtnetlink, one policy rule that sends packets with a given firewall mark
 * to a given table, plus a local default route through the loopback device in that table, for IPv4
 * and, when asked, IPv6. Each request opens its own netlink socket, sends one message and reads
 * the kernel's acknowledgement. install first clears leftovers, then adds route before rule for
 * each family, and removes what it may have added on any failure. remove treats missing entries
 * and missing address families as nothing to do.
 */
#include "policy_route.h"

#include <linux/fib_rules.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
struct Message {
  nlmsghdr header;
  union {
    rtmsg route;
    fib_rule_hdr rule;
  };
  // Room for the appended attributes; each 32-bit attribute takes RTA_LENGTH(4) = 8 bytes, so the
  // rule's four use 32 bytes and the route's two use 16.
  char attributes[128];
};

void addU32(Message &m, unsigned short type, quint32 value) {
  // The attribute starts at the aligned end of the message so far, and nlmsg_len then grows by the
  // attribute's aligned length.
  auto *attribute = reinterpret_cast<rtattr *>(reinterpret_cast<char *>(&m) + NLMSG_ALIGN(m.header.nlmsg_len));
  attribute->rta_type = type;
  attribute->rta_len = RTA_LENGTH(sizeof value);
  std::memcpy(RTA_DATA(attribute), &value, sizeof value);
  m.header.nlmsg_len = NLMSG_ALIGN(m.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

// Sends one request and waits for its acknowledgement. An error in `ignored` counts as success.
bool request(Message &m, std::initializer_list<int> ignored, QString *error) {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) {
    *error = QStringLiteral("netlink: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  // A fixed sequence number is enough because each request uses a fresh socket with one request
  // outstanding.
  m.header.nlmsg_seq = 1;
  int code = 0;
  if (::sendto(fd, &m, m.header.nlmsg_len, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) < 0) {
    code = errno;
  } else {
    char buffer[4096];
    // Only the first reply is read; with NLM_F_ACK the kernel answers NLMSG_ERROR, whose error
    // field is 0 on success or a negative errno, negated here.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      code = errno;
    } else {
      const auto *answer = reinterpret_cast<const nlmsghdr *>(buffer);
      // A reply that is too short or of another type leaves code at 0 and counts as success.
      if (NLMSG_OK(answer, static_cast<unsigned>(n)) && answer->nlmsg_type == NLMSG_ERROR)
        code = -reinterpret_cast<const nlmsgerr *>(NLMSG_DATA(answer))->error;
    }
  }
  ::close(fd);
  if (code == 0 || std::find(ignored.begin(), ignored.end(), code) != ignored.end()) return true;
  *error = QString::fromLocal8Bit(std::strerror(code));
  return false;
}

Message ruleMessage(const PolicyRoute::Route &target, unsigned short type, unsigned short flags, int family) {
  Message m{};
  m.header.nlmsg_len = NLMSG_LENGTH(sizeof(fib_rule_hdr));
  m.header.nlmsg_type = type;
  m.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | flags;
  m.rule.family = static_cast<unsigned char>(family);
  m.rule.action = FR_ACT_TO_TBL;
  // The table in the header stays unspecified, so the 32-bit FRA_TABLE attribute names it; table
  // numbers above 255 would not fit the header field.
  m.rule.table = RT_TABLE_UNSPEC;
  addU32(m, FRA_FWMARK, target.mark);
  // An all-ones mask makes the rule match only packets whose mark equals target.mark exactly.
  addU32(m, FRA_FWMASK, 0xffffffffu);
  addU32(m, FRA_TABLE, target.table);
  addU32(m, FRA_PRIORITY, target.priority);
  return m;
}

Message routeMessage(const PolicyRoute::Route &target, unsigned short type, unsigned short flags, int family) {
  Message m{};
  m.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
  m.header.nlmsg_type = type;
  m.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | flags;
  m.route.rtm_family = static_cast<unsigned char>(family);
  m.route.rtm_dst_len = 0;
  m.route.rtm_table = RT_TABLE_UNSPEC;
  m.route.rtm_protocol = RTPROT_BOOT;
  m.route.rtm_scope = RT_SCOPE_HOST;
  // A local route in host scope makes the kernel deliver matching packets to this machine instead
  // of forwarding them.
  m.route.rtm_type = RTN_LOCAL;
  addU32(m, RTA_TABLE, target.table);
  addU32(m, RTA_OIF, ::if_nametoindex("lo"));
  return m;
}
}  // namespace

bool PolicyRoute::install(const Route &target, QString *error) {
  QString ignored;
  // Clearing earlier copies first keeps NLM_F_EXCL on the new rule from failing because an
  // identical rule exists.
  remove(target, &ignored);
  for (const int family : {AF_INET, AF_INET6}) {
    // IPv6 is the last family, so break simply skips it when v6 is false.
    if (family == AF_INET6 && !target.v6) break;
    Message rule = ruleMessage(target, RTM_NEWRULE, NLM_F_CREATE | NLM_F_EXCL, family);
    Message route = routeMessage(target, RTM_NEWROUTE, NLM_F_CREATE | NLM_F_REPLACE, family);
    const QString ip = family == AF_INET6 ? QStringLiteral("-6 ") : QString();
    // The route goes in before the rule, so the rule never points packets at an empty table.
    if (!request(route, {}, error)) {
      *error = QStringLiteral("cannot add the route \"%1local default dev lo table %2\": %3").arg(ip).arg(target.table).arg(*error);
      // Rolls back both families, including whatever an earlier loop pass added.
      remove(target, &ignored);
      return false;
    }
    if (!request(rule, {}, error)) {
      *error = QStringLiteral("cannot add the rule \"%1fwmark 0x%2 lookup %3\": %4")
                   .arg(ip)
                   .arg(target.mark, 0, 16)
                   .arg(target.table)
                   .arg(*error);
      remove(target, &ignored);
      return false;
    }
  }
  return true;
}

bool PolicyRoute::remove(const Route &target, QString *error) {
  bool ok = true;
  for (const int family : {AF_INET, AF_INET6}) {
    // The rule first: without it nothing reaches the table. A machine without IPv6 has nothing to remove.
    Message rule = ruleMessage(target, RTM_DELRULE, 0, family);
    Message route = routeMessage(target, RTM_DELROUTE, 0, family);
    // A rule is deleted one at a time; a crashed run may have left more than one copy.
    for (int i = 0; i < 8; ++i) {
      Message copy = rule;
      QString reason;
      // Each successful delete removes one copy, so up to 8 leftover copies go; the first failure
      // ends the loop.
      if (request(copy, {}, &reason)) continue;
      // The codes are compared through their strerror text because request returns only the
      // message; "no such entry" or an unsupported family means nothing is left to delete.
      if (reason != QString::fromLocal8Bit(std::strerror(ENOENT)) &&
          reason != QString::fromLocal8Bit(std::strerror(EAFNOSUPPORT))) {
        *error = QStringLiteral("cannot remove the policy rule: %1").arg(reason);
        ok = false;
      }
      break;
    }
    QString reason;
    // A route that is absent (ENOENT or ESRCH) or a family the kernel lacks counts as already
    // removed.
    if (!request(route, {ENOENT, ESRCH, EAFNOSUPPORT}, &reason)) {
      *error = QStringLiteral("cannot remove the route of table %1: %2").arg(target.table).arg(reason);
      ok = false;
    }
  }
  // Both families are always attempted even after a failure; *error keeps the last message
  // written.
  return ok;
}
