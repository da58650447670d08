#pragma once

#include <QStringList>
#include <functional>

// The system's picture picker. A picker answers the chosen local files in the order the user chose them, or
// an empty list when the user cancelled or the picker failed. `limit` is a hint: the system dialog cannot
// enforce it, so callers apply their own count rule. `quality` (0..100) matters only where the platform
// re-encodes; the desktop hands over the original files.
class ImagePicker {
 public:
  using Picker = std::function<QStringList(int quality, int limit)>;

  static QStringList pickMultiImage(int quality, int limit);
  // The system dialog by default; tests answer with files of their own.
  static void setPicker(Picker picker);
};
