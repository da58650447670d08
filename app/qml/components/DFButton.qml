import QtQuick
import QtQuick.Controls
import Brevane

// The product's push button: filled purple, or outlined purple on white.
Button {
    id: button
    property bool filled: true

    implicitHeight: 44
    implicitWidth: Math.max(140, contentItem.implicitWidth + 48)
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: 16
    font.bold: true
    Accessible.name: text

    contentItem: Label {
        text: button.text
        font: button.font
        color: button.filled ? "white" : Theme.color("primary", "#7B4DFF")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: button.filled
               ? (button.pressed ? Theme.color("primaryDark", "#5B2FE0") : button.hovered ? "#6C3DF5" : Theme.color("primary", "#7B4DFF"))
               : (button.pressed ? Theme.color("primaryLight", "#EFE9FF") : button.hovered ? "#F7F4FF" : "white")
        border.width: button.filled ? 0 : 1.5
        border.color: Theme.color("primary", "#7B4DFF")
    }
}
