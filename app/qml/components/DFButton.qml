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
        color: button.filled ? Theme.color("onPrimary") : Theme.color("primary")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: button.filled
               ? (button.pressed ? Theme.color("primaryDark") : button.hovered ? Theme.color("primaryHover") : Theme.color("primary"))
               : (button.pressed ? Theme.color("primaryLight") : button.hovered ? Theme.color("ghostHover") : Theme.color("card"))
        border.width: button.filled ? 0 : 1.5
        border.color: Theme.color("primary")
    }
}
