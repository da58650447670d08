import QtQuick
import QtQuick.Controls
import Brevane

// The frame of every dialog: a barrier that ignores taps, the content centred with its width, as high as the
// content, clipped to rounded corners of radius 20.
Popup {
    id: frame
    objectName: "dfModal"
    property int requestedWidth: 0
    property color barrierColor: Theme.color("barrier")
    property Item content: loader.item

    function load(source, props) {
        if (source && typeof source.createObject === "function") {
            loader.pendingProps = props
            loader.sourceComponent = source
        } else {
            loader.pendingProps = ({})
            loader.setSource(String(source), props)
        }
    }

    parent: Overlay.overlay
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: requestedWidth > 0 ? requestedWidth : (loader.item ? loader.item.implicitWidth : 0)
    height: loader.item ? Math.max(loader.item.implicitHeight, loader.item.height) : 0
    padding: 0
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    focus: true

    Overlay.modal: Rectangle {
        objectName: "modalBarrier"
        color: frame.barrierColor
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 180; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 140 }
    }

    background: Rectangle {
        radius: 20
        color: Theme.color("card")
    }

    contentItem: Item {
        id: clipArea
        implicitHeight: loader.item ? loader.item.implicitHeight : 0
        // Rounded clipping needs shaders; under the software renderer the content's own backgrounds keep clear
        // of the corners or round themselves (the title band has the frame's radius).
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.effect: RoundedMask { radius: 20 }
        Loader {
            id: loader
            property var pendingProps: ({})
            width: parent.width
            onLoaded: {
                for (const key in pendingProps)
                    if (key in item)
                        item[key] = pendingProps[key]
                if ("modal" in item)
                    item.modal = frame
                item.width = Qt.binding(() => loader.width)
            }
        }
    }
}
