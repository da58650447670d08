import QtQuick
import QtQuick.Controls
import Brevane

// A header tool: picture and word side by side, tinted on hover.
AbstractButton {
    id: button
    implicitHeight: 40
    implicitWidth: row.implicitWidth + 24
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: height / 2
        color: button.pressed ? Theme.color("primaryLight") : button.hovered ? Theme.color("ghostHover") : "transparent"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                source: button.icon.source
                sourceSize: Qt.size(44, 44)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 14
                color: Theme.color("textTitle")
            }
        }
    }
}
