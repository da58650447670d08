import QtQuick
import QtQuick.Controls
import Brevane

// A picture that acts as a button; screen readers hear `accessibleName`.
AbstractButton {
    id: button
    property url iconSource
    property int iconSize: 24
    property string accessibleName

    implicitWidth: iconSize + 8
    implicitHeight: iconSize + 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    background: Rectangle {
        radius: width / 2
        color: button.pressed ? Theme.color("iconButtonPressed") : button.hovered ? Theme.color("iconButtonHover") : "transparent"
    }
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            sourceSize: Qt.size(button.iconSize, button.iconSize)
            source: button.iconSource
            fillMode: Image.PreserveAspectFit
        }
    }
}
