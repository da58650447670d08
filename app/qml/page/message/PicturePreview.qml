import QtQuick
import QtQuick.Controls
import Brevane

// A picture at full size over a black backdrop: scaled to fit the window's width and its height less 60.
// A click anywhere closes it.
Popup {
    id: preview
    objectName: "picturePreview"
    property string path
    property bool network: true

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.color("previewBackdrop") }

    Image {
        id: picture
        objectName: "previewImage"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, preview.width)
        height: Math.min(implicitHeight, preview.height - 60)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: !preview.path ? "" : (preview.network ? preview.path : (preview.path.startsWith("file:") ? preview.path : "file://" + preview.path))
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("图片预览")
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: picture.status === Image.Loading
    }
    MouseArea {
        objectName: "previewCloser"
        anchors.fill: parent
        onClicked: preview.close()
    }
    onClosed: destroy()
}
