import QtQuick
import QtQuick.Shapes
import Brevane

// A round purple check mark.
Item {
    id: mark
    property color color: Theme.color("primary")
    implicitWidth: 22
    implicitHeight: 22
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("已选中")

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: mark.color
    }
    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Theme.color("onPrimary")
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: mark.width * 0.28; startY: mark.height * 0.52
            PathLine { x: mark.width * 0.44; y: mark.height * 0.67 }
            PathLine { x: mark.width * 0.73; y: mark.height * 0.36 }
        }
    }
}
