import QtQuick
import QtQuick.Controls
import Brevane

// A text link of the account dialogs.
AbstractButton {
    id: link
    hoverEnabled: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Link
    Accessible.name: text

    contentItem: Label {
        id: label
        text: link.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.underline: link.hovered
        color: link.pressed ? Theme.color("primaryDark") : Theme.color("primary")
    }
    background: null
}
