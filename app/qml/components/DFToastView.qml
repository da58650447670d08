import QtQuick
import QtQuick.Controls
import Brevane

// One toast: white bold text on a dark translucent rounded plate, centred in the window, 50 pixels clear of
// its sides; fades in and out over 400 ms and stays `seconds` in between.
Rectangle {
    id: toast
    objectName: "toast"
    property alias text: label.text
    property int seconds: 2

    anchors.centerIn: parent
    width: Math.min(label.implicitWidth, parent.width - 100 - 40) + 40
    height: label.implicitHeight + 20
    radius: 8
    color: Theme.color("toast")
    opacity: 0

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Label {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.parent.width - 100 - 40)
        color: Theme.color("onColor")
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
        lineHeight: 1.4
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    SequentialAnimation {
        running: true
        NumberAnimation { target: toast; property: "opacity"; to: 1; duration: 400; easing.type: Easing.OutCubic }
        PauseAnimation { duration: toast.seconds * 1000 }
        NumberAnimation { target: toast; property: "opacity"; to: 0; duration: 400; easing.type: Easing.InCubic }
        ScriptAction { script: toast.destroy() }
    }
}
