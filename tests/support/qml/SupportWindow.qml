import QtQuick
import Brevane

// The window of a support test: the shell's grey page with a white header strip and the routed pages in an
// area the size of the shell's page area (the menu on the left and the statistics card on the right are
// white stand-ins).
Item {
    id: root
    width: 1400
    height: 900
    property alias overlay: overlay
    property alias pageArea: pageArea

    Rectangle {
        anchors.fill: parent
        color: Theme.color("page")
        Rectangle { x: 0; y: 0; width: parent.width; height: 80; color: Theme.color("card") }
        Rectangle { x: 0; y: 80; width: 314; height: parent.height - 80; color: Theme.color("card") }
        Rectangle { x: parent.width - 423; y: 100; width: 383; height: parent.height - 120; radius: 10; color: Theme.color("card") }
    }

    Item {
        id: pageArea
        objectName: "pageArea"
        x: 334
        y: 100
        width: parent.width - 314 - 383 - 40 - 40
        height: parent.height - 120
        clip: true
        RouterView {
            objectName: "routerView"
            anchors.fill: parent
            routeLayer: "shell"
        }
    }

    OverlayHost { id: overlay }
}
