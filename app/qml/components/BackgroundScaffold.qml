import QtQuick
import Brevane

// A page: the navigation bar on top when there is one, the body in the remaining height.
Item {
    id: scaffold
    property Component navBar: null
    default property alias body: bodyArea.data

    Loader {
        id: navLoader
        width: parent.width
        sourceComponent: scaffold.navBar
    }
    Item {
        id: bodyArea
        objectName: "scaffoldBody"
        anchors.top: navLoader.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
