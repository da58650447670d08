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
            color: button.active ? Theme.color("onPrimary") : Theme.color("textMuted")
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
        color: !button.active ? Theme.color("disabledFill")
               : button.pressed ? Theme.color("primaryDark")
               : button.hovered ? Theme.color("primaryHover") : Theme.color("primary")
    }
}
