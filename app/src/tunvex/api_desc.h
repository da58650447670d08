#pragma once

#include <QString>

// One service endpoint that must bypass the tunnel: the client has to reach the service whatever the node.
struct ApiDesc {
  QString host;
  int port = 0;
  bool isDomain = false;

  // The direct-route rule, as one line of "route.json".
  QString routeString() const;
  bool operator==(const ApiDesc &other) const = default;
};
