#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

// The centred modal frame: a barrier over the whole window that does not close the dialog on a tap, the
// content centred at the given width, as high as its content, with rounded corners (radius 20). The window's
// overlay host shows it; the dialog closes through its own controls with close().
class DFModal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static DFModal *instance();
  static DFModal *create(QQmlEngine *, QJSEngine *);

  // `content` is a QML Component or the URL of a QML file; `props` are set on the created content.
  // `modalBarrierColor` "" means black at 60% opacity.
  Q_INVOKABLE void show(const QVariant &content, int width, const QVariantMap &props = {},
                        const QString &modalBarrierColor = QString()) {
    emit showRequested(content, width, props, modalBarrierColor);
  }
  // Closes the dialog that holds `item` (any item inside it).
  Q_INVOKABLE void close(QObject *item) { emit closeRequested(item); }
  Q_INVOKABLE void closeAll() { emit closeRequested(nullptr); }

 signals:
  void showRequested(const QVariant &content, int width, const QVariantMap &props,
                     const QString &barrierColor);
  void closeRequested(QObject *item);

 private:
  explicit DFModal(QObject *parent = nullptr) : QObject(parent) {}
};
