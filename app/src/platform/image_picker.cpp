#include "platform/image_picker.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace {
ImagePicker::Picker &picker() {
  static ImagePicker::Picker pick = [](int, int) -> QStringList {
    // The file dialog is a widget: without a QApplication (a pure Qt Quick process) there is no picker.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileDialog::getOpenFileNames(nullptr, QString(), folder,
                                         QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp)"));
  };
  return pick;
}
}  // namespace

QStringList ImagePicker::pickMultiImage(int quality, int limit) { return picker()(quality, limit); }

void ImagePicker::setPicker(Picker pick) { picker() = std::move(pick); }
