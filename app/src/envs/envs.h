#pragma once

#include <QString>
#include <QStringList>

// Environment constants fixed when the application is built, and the merged service address list.
class Envs {
 public:
  // Platform code: "1" Android, "2" iOS, "3" macOS-style desktop (this build), "4" Windows.
  static QString platform();
  static bool isPC();
  // Payload-encryption switch handed to the header builder.
  static QString isEncryption();
  // Built-in base addresses, in priority order.
  static QStringList apiEndpoint();

  // Stored addresses (from the service) first, then every built-in one; duplicates dropped.
  static QStringList apiEndpointList();
  // Persists a list received from the service as it is, then logs the merged list once.
  static void saveApiList(const QStringList &list);
};
