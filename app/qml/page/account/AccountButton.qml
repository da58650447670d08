import QtQuick
import QtQuick.Controls
import Brevane

// The wide action button of the account dialogs: purple while it may be pressed, grey otherwise, a small
// spinner in place of its text while busy.
Button {
    id: button
    property bool busy: false
    property bool active: enabled

    implicitWidth: 462
    implicitHeight: 50
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: 16
    font.bold: true
    Accessible.name: text

    contentItem: Item {
        Label {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: button.active ? "white" : Theme.color("textMuted", "#A39FB5")
        }
        BusyIndicator {
            objectName: button.objectName + "Busy"
            anchors.centerIn: parent
            width: 28
            height: 28
            running: button.busy
            visible: button.busy
        }
    }
    background: Rectangle {
        radius: 25
        color: !button.active ? "#ECEAF2"
               : button.pressed ? Theme.color("primaryDark", "#5B2FE0")
               : button.hovered ? "#6C3DF5" : Theme.color("primary", "#7B4DFF")
    }
}
